#pragma once

#include <QString>

// The lock the programmer and its command line share, so two programs never talk to one module
// at once. It is held for a whole command session: an advisory lock (flock) on a file that every
// user of the machine can open, so a command line run by root and a programmer run by the user
// at the seat exclude each other too. The file lives in /run/lock (world-writable and sticky:
// nobody can remove another user's lock file); where that cannot be used, in the user's runtime
// folder, and then only programs of the same user exclude each other. $TARSVIND_LOCK_FILE
// overrides the path (tests, the demo).
class ModuleLock {
public:
    static constexpr int DefaultWaitMs = 3000;
    static constexpr int RetryMs = 50;

    explicit ModuleLock(const QString& path = defaultPath());
    ~ModuleLock(); // releases a lock still held
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;

    // True when the lock is held (also when it already was). Waits up to waitMs for another
    // holder to let go; false when it did not, or when the file cannot be opened (errorString()).
    bool acquire(int waitMs = DefaultWaitMs);
    void release();
    bool isHeld() const { return fd >= 0; }
    // The other holder did not let go in time (rather than the file being unusable).
    bool busy() const { return wasBusy; }
    QString errorString() const { return error; }
    QString path() const { return filePath; }

    static QString defaultPath();

private:
    int open();

    QString filePath;
    int fd = -1;
    bool wasBusy = false;
    QString error;
};
