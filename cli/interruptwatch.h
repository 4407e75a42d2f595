#pragma once

// Ctrl+C, SIGTERM and SIGHUP while the command line works with a module: a firmware write or
// settings save under way is finished, and the command stops at the next point where the
// module is in a whole state.
class InterruptWatch {
public:
    // After the language's catalogues: the notice the handler prints is made here.
    static void install();
    static bool interrupted();
};
