#pragma once

// Ctrl+C, SIGTERM and SIGHUP while the command line works with a module mean stop: before the
// first write request the operation is cancelled with nothing written; a firmware write or
// settings save under way is finished first. Either way the command then ends with the
// signal's status.
class InterruptWatch {
public:
    // After the language's catalogues: the notice the handler prints is made here.
    static void install();
    static bool interrupted();
    // 128 + the first signal's number (130 for Ctrl+C, 143 for SIGTERM, 129 for SIGHUP), as
    // shells report a command a signal ended; 0 when none came.
    static int exitStatus();
};
