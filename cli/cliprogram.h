#pragma once

#include <QString>

#include <functional>

// The command line's whole run, from the arguments to the exit status: language, parse, the
// module bus, the command, the JSON error. The product's main() calls it as it is; the simulated
// build's passes what sets its bus up and what it keeps afterwards.
class CliProgram {
public:
    struct Bus {
        // Before the bus is first used, once the arguments are understood; false with the
        // reason for a set-up that cannot be made.
        std::function<bool(QString* error)> setUp;
        // After the command, before the process ends.
        std::function<void()> tearDown;
    };

    static int run(int& argc, char* argv[], const Bus& bus = {});
};
