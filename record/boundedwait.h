#pragma once

#include <QtGlobal>

#include <functional>

class QThread;

// A wait for a thread that talks to the record's server, with an end: a server whose processes
// are stopped, or a lock held by another session, can keep a call inside libpq for as long as
// it likes, and no user waits for that. A thread not finished in time is left running and
// destroyed only once it has ended (so whatever its work uses, the work must own); the process
// then ends without the usual teardown of its libraries, which that thread may still be inside
// (leftRunning()).
class BoundedWait {
public:
    using Stop = std::function<bool()>;
    using Progress = std::function<qint64()>;

    // Waits until the thread ends, `stop` says to end the wait (a signal came), or `ms` passed
    // without `progress` moving (when given; else `ms` in all). True when the thread ended.
    static bool wait(QThread* thread, int ms, const Stop& stop, const Progress& progress = {});
    // Runs `work` on a thread of its own and waits for it as wait() does.
    static bool run(
        const std::function<void()>& work, int ms, const Stop& stop, const Progress& progress = {});
    // Whether a thread was left waiting for the server: the process must then end with
    // std::_Exit once its output is flushed.
    static bool leftRunning();
    // Flushes stdout and stderr and ends the process at once when a thread was left running;
    // returns otherwise.
    static void exitIfLeftRunning(int status);
};
