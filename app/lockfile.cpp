#include "lockfile.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

LockFile::LockFile(const QString& path)
    : filePath(path)
{
}

LockFile::~LockFile() { release(); }

LockFile::State LockFile::state() const { return current; }

QString LockFile::path() const { return filePath; }

#ifdef Q_OS_UNIX

namespace {

bool isOwnRegularFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

// Why an open failed, judged by what lies at the path without following it.
LockFile::State classifyOpenFailure(const QByteArray& path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return LockFile::State::Failed; // nothing there, and it cannot be created
    if (!isOwnRegularFile(info))
        return LockFile::State::Foreign;
    return LockFile::State::Failed; // our own file, yet not writable
}

bool isPrivateDirectory(const QByteArray& path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 022) == 0;
}

} // namespace

LockFile::State LockFile::acquire()
{
    release();
    const QByteArray native = QFile::encodeName(filePath);
    // No O_TRUNC: the file may be someone else's, which is only known after fstat. No symlink is
    // followed, and O_NONBLOCK keeps a FIFO planted at the path from hanging the start.
    const int fd = ::open(
        native.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return current = classifyOpenFailure(native);

    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return current = State::Failed;
    }
    if (!isOwnRegularFile(info)) {
        ::close(fd);
        return current = State::Foreign;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return current = (error == EWOULDBLOCK ? State::Busy : State::Failed);
    }
    // The file is meant to be empty. A second name for it (a hard link) may be a file the user
    // cares about, so only a file with this one name is emptied.
    if (info.st_size > 0 && info.st_nlink == 1 && ::ftruncate(fd, 0) != 0)
        qWarning("Could not empty the lock file %s", native.constData());
    handle = fd;
    return current = State::Held;
}

void LockFile::release()
{
    if (handle >= 0)
        ::close(handle); // closing drops the lock; the file stays
    handle = -1;
    current = State::Unlocked;
}

QString LockFile::privateDirectory(const QString& preferred, const QString& tempDirectory)
{
    if (!preferred.isEmpty() && isPrivateDirectory(QFile::encodeName(preferred)))
        return preferred;
    if (tempDirectory.isEmpty())
        return QString();
    const QString own
        = QDir(tempDirectory)
              .absoluteFilePath(
                  QStringLiteral("ZODeze-%1").arg(static_cast<qulonglong>(geteuid())));
    const QByteArray native = QFile::encodeName(own);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivateDirectory(native) ? own : QString();
}

#else

// Elsewhere a file held open cannot be removed, which is what tells a running copy apart from
// a file left behind.
LockFile::State LockFile::acquire()
{
    release();
    if (QFile::exists(filePath) && !QFile::remove(filePath))
        return current = State::Busy;
    auto* file = new QFile(filePath);
    if (!file->open(QIODevice::WriteOnly)) {
        delete file;
        return current = State::Failed;
    }
    openFile = file;
    return current = State::Held;
}

void LockFile::release()
{
    delete openFile;
    openFile = nullptr;
    current = State::Unlocked;
}

QString LockFile::privateDirectory(const QString& preferred, const QString&) { return preferred; }

#endif
