#pragma once

#include <QString>

#include <cstdio>

// Progress of a long operation on stderr: a bar redrawn in place on a terminal, otherwise one
// line per whole percent reached, which a log or another program can read.
class ProgressBar {
public:
    ProgressBar(const QString& label, FILE* stream = stderr);
    ProgressBar(const QString& label, FILE* stream, bool terminal);
    ~ProgressBar();

    void update(int percent);
    // Ends the bar's line, so later messages start on a line of their own.
    void finish();

    static constexpr int Width = 40;
    static QString barLine(const QString& label, int percent);

private:
    QString label;
    FILE* stream;
    bool terminal;
    int shown = -1;
    bool open = false;
};
