#pragma once

#include "lockfile.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

// Keeps a second copy of the programmer from starting for the same user: the first copy holds an
// exclusive lock on "ZODeze_lock.tmp" in the temporary directory until it ends.
//
// When that path holds something this user must not use (another user's lock file, a symlink or
// anything but a regular file), the guard leaves it alone and locks a file of the same name in
// the user's private directory instead, so one user's running copy never blocks another's. Every
// copy also locks that private file where it can: a copy that started on it alone, while the
// fixed path was someone else's, is still found there once the fixed path is free again.
class SingleInstanceGuard {
    Q_DECLARE_TR_FUNCTIONS(SingleInstanceGuard)

public:
    enum class Outcome {
        Acquired,
        AlreadyRunning,
        CannotOpen,
    };

    static const QString lockFileName;

    SingleInstanceGuard(const QString& lockPath, const QString& privateDirectory);
    // The lock path in QDir::tempPath(), the fallback in $XDG_RUNTIME_DIR or a private folder in
    // the temporary directory.
    static SingleInstanceGuard forThisUser();

    Outcome acquire();
    QString heldPath() const; // the file whose lock is held; empty when none is

    // The refusal box for a failed start, modal and without parent.
    static void showRefusal(Outcome outcome);

private:
    Outcome lockFallback();
    std::unique_ptr<LockFile> lockPrivateFile();
    static Outcome outcomeOf(LockFile::State state);

    QString primaryPath;
    QString fallbackDirectory;
    std::unique_ptr<LockFile> lock;
    std::unique_ptr<LockFile> privateLock; // beside a held fixed path
};
