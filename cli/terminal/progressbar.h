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
    static constexpr int MinWidth = 10; // a narrower bar tells nothing its percent does not
    static constexpr int MinLabel = 8;
    static constexpr int LineStep = 10; // percent between two lines off a terminal
    static QString barLine(const QString& label, int percent, int width = Width);
    // The line of a bar (and what became of it, `status`) on a terminal `columns` wide: always
    // narrower than the terminal, as a line that wraps cannot be drawn again in place. The bar
    // gives way first, then goes; then the label is shortened from the left (the end of a serial
    // number is what tells modules apart), then the status.
    static QString fittedLine(
        const QString& label, int percent, const QString& status, int columns);

private:
    QString label;
    FILE* stream;
    bool terminal;
    int shown = -1;
    bool open = false;
};
