#pragma once

#include <QString>

// An exclusive, advisory lock held on an open, empty file for as long as this object lives. The
// file stays on disk afterwards: a later start reuses it, and a crash releases the lock with the
// process. This is the platform file of the application shell.
class LockFile {
public:
    enum class State {
        Unlocked, // not tried yet
        Held, // this object holds the lock
        Busy, // another process of this user holds it
        Foreign, // the path holds something this user must not touch: a symlink, a non-regular
                 // file or another user's file; it is left exactly as it is
        Failed, // the file cannot be created, opened or locked
    };

    explicit LockFile(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    State acquire();
    State state() const;
    QString path() const;

    // A directory only this user can write to, created if missing; empty when none can be had.
    static QString privateDirectory(const QString& preferred, const QString& tempDirectory);

private:
    void release();

    QString filePath;
    State current = State::Unlocked;
#ifdef Q_OS_UNIX
    int handle = -1;
#else
    class QFile* openFile = nullptr;
#endif
};
