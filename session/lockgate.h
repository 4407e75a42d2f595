#pragma once

#include "modulelock.h"

class SessionHost;

// The module lock the command line shares, taken for every command session. A user's command
// waits a few seconds for another holder, then says the module is busy; the poll's own reads try
// again on the next tick, quietly. A lock that cannot be taken at all is said once per module,
// and nothing is done without it.
class LockGate {
public:
    enum class Taking {
        Taken,
        NotTaken, // nothing said: the poll's read tries again
        Told, // not taken, and a box said so
    };

    explicit LockGate(SessionHost& host);

    // The module left or another took its place: a lock refused for it is said again.
    void reset() { refusalShown = false; }

    // `automatic`: the poll's own read rather than a user's command.
    Taking take(bool automatic);
    void release() { lock.release(); }

private:
    SessionHost& host;
    ModuleLock lock;
    bool refusalShown = false;
};
