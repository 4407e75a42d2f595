#pragma once

#include <QString>

#include <cstdio>
#include <optional>

// What the command line needs of the terminal it may run in: whether a stream is one, and a
// yes/no question on it.
class Terminal {
public:
    static bool isTerminal(FILE* stream);
    // True when someone is there to answer: stdin is a terminal. Where stderr is not (a command
    // run as `... 2>&1 | tee log`), the question goes to the terminal itself.
    static bool canAsk();
    // Asks and reads one line from stdin; only "y", "yes", "д", "да" say yes. Nothing when a
    // signal (Ctrl+C, SIGTERM) came before the answer: the caller stops.
    static std::optional<bool> confirm(const QString& question);
};
