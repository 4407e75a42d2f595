/*
 * Allows one copy of the program per user. It locks a fixed-name file in the temp directory and,
 * when it can, a file of the same name in a private directory. acquire() takes the fixed file
 * first. When that path is foreign, it relies on the private file alone. When the private file is
 * busy, it drops the fixed lock and reports another copy. outcomeOf() maps lock states to
 * outcomes, and showRefusal() tells the person why the start was refused.
 */
#include "singleinstanceguard.h"

#include <QDir>
#include <QMessageBox>
#include <QObject>

const QString SingleInstanceGuard::lockFileName = QStringLiteral("ZODeze_lock.tmp");

SingleInstanceGuard::SingleInstanceGuard(const QString& lockPath, const QString& privateDirectory)
    : primaryPath(lockPath)
    , fallbackDirectory(privateDirectory)
{
}

SingleInstanceGuard SingleInstanceGuard::forThisUser()
{
    // A temporary directory that does not exist comes back empty; the lock path is then empty
    // too, which fails to open, rather than a file in the working directory.
    const QString temp = QDir::tempPath();
    return SingleInstanceGuard(
        temp.isEmpty() ? QString() : QDir(temp).absoluteFilePath(lockFileName),
        qEnvironmentVariable("XDG_RUNTIME_DIR"));
}

SingleInstanceGuard::Outcome SingleInstanceGuard::acquire()
{
    // Replacing both locks releases any that an earlier call still holds before the fixed path is
    // tried again.
    privateLock.reset();
    lock = std::make_unique<LockFile>(primaryPath);
    const LockFile::State state = lock->acquire();
    if (state == LockFile::State::Foreign)
        return lockFallback();
    if (state != LockFile::State::Held)
        return outcomeOf(state);
    // A private file that cannot be had leaves the fixed path to guard alone, as it always did.
    std::unique_ptr<LockFile> own = lockPrivateFile();
    // Another copy holds the private lock, so the fixed lock is released before refusing.
    if (own && own->state() == LockFile::State::Busy) {
        lock.reset();
        return Outcome::AlreadyRunning;
    }
    if (own && own->state() == LockFile::State::Held)
        privateLock = std::move(own);
    return Outcome::Acquired;
}

SingleInstanceGuard::Outcome SingleInstanceGuard::lockFallback()
{
    lock = lockPrivateFile();
    if (!lock)
        return Outcome::CannotOpen;
    return outcomeOf(lock->state());
}

// Nothing when no private directory can be had.
std::unique_ptr<LockFile> SingleInstanceGuard::lockPrivateFile()
{
    // XDG_RUNTIME_DIR is used if it is private to this user; otherwise a per-user folder under the
    // temp directory is used.
    const QString directory = LockFile::privateDirectory(fallbackDirectory, QDir::tempPath());
    if (directory.isEmpty())
        return nullptr;
    auto own = std::make_unique<LockFile>(QDir(directory).absoluteFilePath(lockFileName));
    own->acquire();
    return own;
}

SingleInstanceGuard::Outcome SingleInstanceGuard::outcomeOf(LockFile::State state)
{
    switch (state) {
    case LockFile::State::Held:
        return Outcome::Acquired;
    case LockFile::State::Busy:
        return Outcome::AlreadyRunning;
    // Failed, Foreign and Unlocked all count as unable to open.
    default:
        return Outcome::CannotOpen;
    }
}

QString SingleInstanceGuard::heldPath() const
{
    if (!lock || lock->state() != LockFile::State::Held)
        return QString();
    return lock->path();
}

void SingleInstanceGuard::showRefusal(Outcome outcome)
{
    QMessageBox box;
    box.setWindowTitle(tr("Ошибка!"));
    if (outcome == Outcome::AlreadyRunning) {
        box.setIcon(QMessageBox::Warning);
        box.setText(tr("Один экземпляр данного приложения уже запущен!"));
        box.setInformativeText(
            tr("Закройте лишние копии приложения и попробуйте еще раз"));
    } else {
        box.setIcon(QMessageBox::Critical);
        box.setText(tr("Непредвиденная ошибка чтения/записи"));
        box.setInformativeText(tr("Попробуйте перезапустить приложение"));
    }
    box.exec();
}
