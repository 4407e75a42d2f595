#include "durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

#ifdef Q_OS_UNIX
QString systemError(const QString& path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

// A name of our own beside the target: the process id keeps two programs apart, the counter
// two writes of one program, threads writing at once included.
QString temporaryBeside(const QString& path)
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("%1.%2-%3.tmp").arg(path).arg(::getpid()).arg(++counter);
}
#endif

} // namespace

bool DurableFile::syncFolder(const QString& folder, QString* error)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemError(folder));
        return false;
    }
    // Some file systems cannot sync a folder (EINVAL): there is nothing more to be done there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    if (!synced)
        setError(error, systemError(folder));
    ::close(fd);
    return synced;
#else
    Q_UNUSED(folder);
    Q_UNUSED(error);
    return true;
#endif
}

bool DurableFile::makeFolder(const QString& folder, QString* error)
{
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(target).isDir())
        return true;
    const QString parent = QFileInfo(target).path();
    if (parent != target && !makeFolder(parent, error))
        return false;
#ifdef Q_OS_UNIX
    if (::mkdir(QFile::encodeName(target).constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, systemError(target));
        return false;
    }
    if (!QFileInfo(target).isDir()) {
        setError(error, QStringLiteral("%1: not a folder").arg(target));
        return false;
    }
#else
    if (!QDir().mkdir(target) && !QFileInfo(target).isDir()) {
        setError(error, target);
        return false;
    }
#endif
    return syncFolder(parent, error);
}

bool DurableFile::makePrivateFolder(const QString& folder, QString* error)
{
    if (!makeFolder(folder, error))
        return false;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(folder);
    struct stat info { };
    if (::stat(name.constData(), &info) == 0 && info.st_uid == ::geteuid()
        && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), info.st_mode & 0700);
#endif
    return true;
}

bool DurableFile::write(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!makeFolder(folder, error))
        return false;
#ifdef Q_OS_UNIX
    const QString temporary = temporaryBeside(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int fd = ::open(temporaryName.constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        setError(error, systemError(folder));
        return false;
    }
    // A full disk may show only at the sync or the close; each is checked.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    QString reason = ok ? QString() : systemError(path);
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = systemError(path);
    }
    if (ok && ::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        reason = systemError(path);
    }
    if (!ok) {
        ::unlink(temporaryName.constData());
        setError(error, reason);
        return false;
    }
    return syncFolder(folder, error);
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
#endif
}
