#pragma once

#include <QString>

// The lock the programmer and its command line share, so two programs never talk to one module
// at once. It is held for a whole command session: an advisory lock (flock), as serial-port
// tools lock the tty itself, on the module's own device node. The system makes that node and
// gives access to it only to whoever may use the module, so nobody else can plant it, jam it or
// lock it, and a command line run by root and a programmer run by the user at the seat exclude
// each other; two modules have two locks.
//
// A module with no device node of its own (the simulated one) is locked through a file instead,
// one per module: its path, percent-encoded, added to $TARSVIND_LOCK_FILE, else to a file in
// /run/lock (world-writable and sticky), else in the user's runtime folder. Opening never blocks
// and takes only a regular file (or, for a node, a character device): a FIFO or anything else
// planted at the path is refused, not waited on.
class ModuleLock {
public:
    static constexpr int DefaultWaitMs = 3000;
    static constexpr int RetryMs = 50;

    explicit ModuleLock(const QString& path = defaultPath());
    // The lock of the module at this device path (as the bus enumerates it): the node itself, or
    // for a path that is no device node, defaultPath() with ".<path, percent-encoded>" added.
    static QString pathFor(const QByteArray& devicePath);
    // Another path for the next acquire(); releases a lock still held.
    void setPath(const QString& path);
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
