#pragma once

#include <QString>

#include <cstdio>
#include <memory>

// Progress of a long operation on stderr: a bar redrawn in place on a terminal, otherwise (only
// when asked for with --progress) one line each time another tenth is reached, which a log or
// another program can read.
class ProgressBar {
public:
    ProgressBar(const QString& label, FILE* stream, bool terminal);
    ~ProgressBar();

    // The bar of the command line's stderr, or nothing when progress is not to be shown there
    // (--quiet, or no terminal without --progress).
    static std::unique_ptr<ProgressBar> onStderr(const QString& label);

    void update(int percent);
    // Ends the bar's line, so later messages start on a line of their own.
    void finish();

    static constexpr int Width = 40;
    static constexpr int LineStep = 10; // percent between two lines off a terminal
    static QString barLine(const QString& label, int percent);

private:
    QString label;
    FILE* stream;
    bool terminal;
    int shown = -1;
    bool open = false;
};
