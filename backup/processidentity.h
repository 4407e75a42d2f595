#pragma once

#include <QString>

// What tells one run of a process from another: a process id is used again after a reboot and,
// in time, within one boot too. Recorded with a write that is under way, so that the next look
// knows whether the writer still runs or was cut off.
class ProcessIdentity {
public:
    // /proc/sys/kernel/random/boot_id: a new one at every boot; empty where there is none.
    static QString bootId();
    // The process's start time in clock ticks since boot (/proc/PID/stat), 0 when it is gone.
    static qint64 startTime(qint64 pid);
    // Whether the process that was `pid`, started at `started` in the boot `boot`, still runs.
    static bool running(qint64 pid, const QString& boot, qint64 started);
};
