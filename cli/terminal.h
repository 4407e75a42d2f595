#pragma once

#include <QString>

#include <cstdio>

// What the command line needs of the terminal it may run in: whether a stream is one, and a
// yes/no question on it.
class Terminal {
public:
    static bool isTerminal(FILE* stream);
    // Asks on stderr and reads one line from stdin; only "y", "yes", "д", "да" say yes.
    static bool confirm(const QString& question);
    // True when both stdin and stderr are terminals: someone is there to answer.
    static bool canAsk();
};
