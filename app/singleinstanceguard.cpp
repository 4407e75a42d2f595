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
    lock = std::make_unique<LockFile>(primaryPath);
    const LockFile::State state = lock->acquire();
    if (state == LockFile::State::Foreign)
        return lockFallback();
    return outcomeOf(state);
}

SingleInstanceGuard::Outcome SingleInstanceGuard::lockFallback()
{
    const QString directory = LockFile::privateDirectory(fallbackDirectory, QDir::tempPath());
    if (directory.isEmpty()) {
        lock.reset();
        return Outcome::CannotOpen;
    }
    lock = std::make_unique<LockFile>(QDir(directory).absoluteFilePath(lockFileName));
    return outcomeOf(lock->acquire());
}

SingleInstanceGuard::Outcome SingleInstanceGuard::outcomeOf(LockFile::State state)
{
    switch (state) {
    case LockFile::State::Held:
        return Outcome::Acquired;
    case LockFile::State::Busy:
        return Outcome::AlreadyRunning;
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
    box.setWindowTitle(QObject::tr("Ошибка!"));
    if (outcome == Outcome::AlreadyRunning) {
        box.setIcon(QMessageBox::Warning);
        box.setText(QObject::tr("Один экземпляр данного приложения уже запущен!"));
        box.setInformativeText(
            QObject::tr("Закройте лишние копии приложения и попробуйте еще раз"));
    } else {
        box.setIcon(QMessageBox::Critical);
        box.setText(QObject::tr("Непредвиденная ошибка чтения/записи"));
        box.setInformativeText(QObject::tr("Попробуйте перезапустить приложение"));
    }
    box.exec();
}
