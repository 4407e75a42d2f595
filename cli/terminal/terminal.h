#pragma once

#include <QString>

#include <cstdio>
#include <optional>

// What the command line needs of the terminal it may run in: whether a stream is one, how wide
// it is, and a yes/no question on it.
class Terminal {
public:
    static bool isTerminal(FILE* stream);
    // How many columns the terminal behind `stream` has; 80 when it does not say (not a
    // terminal, or a terminal of no size, as a pseudo-terminal may be), unless $COLUMNS does.
    static int columns(FILE* stream);
    // True when someone is there to answer: stdin is a terminal. Where stderr is not (a command
    // run as `... 2>&1 | tee log`), the question goes to the terminal itself.
    static bool canAsk();
    // Asks and reads one line from stdin; only "y", "yes", "д", "да" say yes. Nothing when a
    // signal (Ctrl+C, SIGTERM) came before the answer: the caller stops.
    static std::optional<bool> confirm(const QString& question);
};
