#include "modulelock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* SharedFolder = "/run/lock";
constexpr const char* FileName = "tarsvind-can-module.lock";

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

ModuleLock::ModuleLock(const QString& path)
    : filePath(path)
{
}

ModuleLock::~ModuleLock() { release(); }

void ModuleLock::setPath(const QString& path)
{
    if (path == filePath)
        return;
    release();
    filePath = path;
}

QString ModuleLock::pathFor(const QByteArray& devicePath)
{
    struct stat info { };
    if (!devicePath.isEmpty() && ::stat(devicePath.constData(), &info) == 0
        && S_ISCHR(info.st_mode))
        return QFile::decodeName(devicePath);
    if (devicePath.isEmpty())
        return defaultPath();
    // One file per module, named after its path: two modules are two locks, also within one
    // process (flock excludes two openings of one file from each other, threads or not).
    return defaultPath() + QLatin1Char('.')
        + QString::fromLatin1(devicePath.toPercentEncoding("", "/"));
}

QString ModuleLock::defaultPath()
{
    const QString overridden = qEnvironmentVariable("TARSVIND_LOCK_FILE");
    if (!overridden.isEmpty())
        return overridden;
    if (QFileInfo(QString::fromLatin1(SharedFolder)).isWritable())
        return QString::fromLatin1(SharedFolder) + QLatin1Char('/') + QString::fromLatin1(FileName);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + QString::fromLatin1(FileName);
}

// A device node is opened as it is, for reading: flock needs no more. A lock file is made
// readable and writable by everyone, so the next user can take it; one that exists is opened
// for reading only where it cannot be opened for writing. Never blocking: a FIFO planted at the
// path would otherwise hold the open until someone writes to it. Symlinks are never followed:
// in a shared folder one could point at a file of the victim's.
int ModuleLock::open()
{
    const QByteArray path = QFile::encodeName(filePath);
    constexpr int Flags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    struct stat link { };
    if (::lstat(path.constData(), &link) == 0 && S_ISCHR(link.st_mode))
        return ::open(path.constData(), O_RDONLY | Flags);
    int handle = ::open(path.constData(), O_RDWR | O_CREAT | Flags, 0666);
    if (handle >= 0) {
        struct stat info { };
        if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::fchmod(handle, 0666); // against the umask, for the next user
        return handle;
    }
    if (errno == EACCES)
        handle = ::open(path.constData(), O_RDONLY | Flags);
    return handle;
}

bool ModuleLock::acquire(int waitMs)
{
    wasBusy = false;
    if (isHeld())
        return true;
    const int handle = open();
    if (handle < 0) {
        error = QStringLiteral("%1: %2").arg(filePath, systemError());
        return false;
    }
    struct stat info { };
    if (::fstat(handle, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode))) {
        error = QStringLiteral("%1: not a regular file").arg(filePath);
        ::close(handle);
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0) {
            fd = handle;
            error.clear();
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = QStringLiteral("%1: %2").arg(filePath, systemError());
            ::close(handle);
            return false;
        }
        if (waited.elapsed() >= waitMs)
            break;
        QThread::msleep(RetryMs);
    }
    ::close(handle);
    wasBusy = true;
    error = QStringLiteral("%1: held by another program").arg(filePath);
    return false;
}

void ModuleLock::release()
{
    if (fd < 0)
        return;
    // Closing the only descriptor of this open file gives the lock back.
    ::close(fd);
    fd = -1;
}
