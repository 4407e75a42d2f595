#include "durablefile.h"

#include "datafile.h"
#include "filekind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The system's error of this thread's last failed write, for the advice that goes with it.
thread_local int lastFailure = 0;

QString systemError(const QString& path)
{
    lastFailure = errno;
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Set up for a group: setgid, or writable by the group.
bool sharedFolder(const struct stat& info) { return (info.st_mode & (S_ISGID | S_IWGRP)) != 0; }

QString parentOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// A synced file beside `path` under a random name of its own (in a shared folder a process id
// alone is no name: another bench has the same ones); empty with `error` set on failure.
QString writeTemporary(const QString& path, const QByteArray& bytes, QString* error)
{
    const int mode = DurableFile::fileMode(parentOf(path));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString temporary
            = QStringLiteral("%1.%2.tmp")
                  .arg(path, QString::number(QRandomGenerator::global()->generate64(), 16));
        const QByteArray name = QFile::encodeName(temporary);
        const int fd
            = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            setError(error, systemError(parentOf(path)));
            return QString();
        }
        // A full disk may show only at the sync or the close; each is checked.
        bool ok = (mode == 0600 || ::fchmod(fd, mode_t(mode)) == 0)
            && DurableFile::writeAll(fd, bytes) && ::fsync(fd) == 0;
        QString reason = ok ? QString() : systemError(path);
        if (::close(fd) != 0 && ok) {
            ok = false;
            reason = systemError(path);
        }
        if (ok)
            return temporary;
        ::unlink(name.constData());
        setError(error, reason);
        return QString();
    }
    errno = EEXIST;
    setError(error, systemError(parentOf(path)));
    return QString();
}

// An operation the file system does not offer at all (FAT, some network file systems), as
// against one it refused for this file.
bool notOffered(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP
        || error == EPERM;
}

// Where neither a no-replace rename nor a hard link is offered: the name is reserved by an
// exclusive create (which fails when anything has it), then the finished file is renamed over
// the empty reservation. Readers pass over an empty file, so the name never shows a torn one,
// and a writer killed in between leaves an empty reservation, never half a file.
int reserveThenRename(const QByteArray& from, const QByteArray& to)
{
    const int fd
        = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    ::close(fd);
    if (::rename(from.constData(), to.constData()) == 0)
        return 0;
    const int saved = errno;
    ::unlink(to.constData());
    errno = saved;
    return -1;
}

// Gives `from` the name `to` only when no file has it: renameat2's no-replace rename where the
// file system has it, else a hard link (which never replaces either), else a reservation; the
// temporary is gone afterwards either way.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!notOffered(errno))
        return -1;
    int done = ::link(from.constData(), to.constData());
    if (done != 0 && notOffered(errno))
        done = reserveThenRename(from, to);
    const int saved = errno;
    ::unlink(from.constData());
    errno = saved;
    return done;
}

} // namespace

bool DurableFile::fileSystemRefused()
{
    return lastFailure == EROFS || lastFailure == EPERM || lastFailure == ENOTSUP
        || lastFailure == EOPNOTSUPP || lastFailure == ENOSYS || lastFailure == EINVAL;
}

bool DurableFile::writeAll(int fd, const QByteArray& bytes)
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

int DurableFile::fileMode(const QString& folder, bool appended)
{
    struct stat info { };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !sharedFolder(info))
        return 0600;
    int mode = 0600;
    if (info.st_mode & S_IRGRP)
        mode |= 0040;
    if (appended && (info.st_mode & S_IWGRP))
        mode |= 0020;
    return mode;
}

int DurableFile::folderMode(const QString& parent)
{
    struct stat info { };
    if (::stat(QFile::encodeName(parent).constData(), &info) != 0 || !sharedFolder(info))
        return 0700;
    // The sticky bit too: in a folder several accounts write to, it keeps one account from
    // removing or renaming another's files.
    return 0700 | int(info.st_mode & (S_ISGID | S_ISVTX | 0070));
}

bool DurableFile::syncFolder(const QString& folder, QString* error)
{
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
}

bool DurableFile::makeNameDurable(const QString& path, QString* error)
{
    static QMutex mutex;
    static QSet<QString> durable;
    const QString name = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    {
        QMutexLocker locker(&mutex);
        if (durable.contains(name))
            return true;
    }
    // Marked only once synced: a thread that comes by meanwhile syncs too rather than trust a
    // sync that has not happened yet.
    if (!syncFolder(parentOf(name), error))
        return false;
    QMutexLocker locker(&mutex);
    durable.insert(name);
    return true;
}

bool DurableFile::makeFolder(const QString& folder, QString* error)
{
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!DataFile::mayFollow(target)) {
        setError(error,
            target + QStringLiteral(": ") + DataFile::problemText(DataFile::Problem::StrangerLink));
        return false;
    }
    if (QFileInfo(target).isDir())
        return makeNameDurable(target, error);
    const QString parent = QFileInfo(target).path();
    if (parent != target && !makeFolder(parent, error))
        return false;
    const QByteArray name = QFile::encodeName(target);
    const int mode = folderMode(parent);
    if (::mkdir(name.constData(), 0700) == 0) {
        // Made here, so its mode is ours to set: the umask may have taken the group's part. The
        // group is the shared parent's, as a setgid parent gives it (set before the mode, as a
        // change of group may clear the setgid bit).
        struct stat above { };
        // An account outside that group cannot give it: the folder keeps the account's own.
        if (mode != 0700 && ::stat(QFile::encodeName(parent).constData(), &above) == 0
            && above.st_gid != ::getegid()
            && ::chown(name.constData(), uid_t(-1), above.st_gid) != 0)
            qInfo("%s keeps its own group: %s", name.constData(), std::strerror(errno));
        if (mode != 0700 && ::chmod(name.constData(), mode_t(mode)) != 0) {
            setError(error, systemError(target));
            return false;
        }
    } else if (errno != EEXIST) {
        setError(error, systemError(target));
        return false;
    }
    struct stat info { };
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        setError(error, QStringLiteral("%1: not a folder").arg(target));
        return false;
    }
    return makeNameDurable(target, error);
}

bool DurableFile::write(const QString& path, const QByteArray& bytes, QString* error)
{
    lastFailure = 0;
    const QString folder = parentOf(path);
    if (!makeFolder(folder, error))
        return false;
    // Only a regular file is replaced: whatever else another account or program put under the
    // name (a FIFO, a device, a link) is left as it is and named; looked at again just before the
    // rename, for what came meanwhile.
    const auto refused = [&path, error]() {
        const QString refusal = FileKind::refusal(path, FileKind::of(QFile::encodeName(path)));
        if (refusal.isEmpty())
            return false;
        setError(error, refusal);
        return true;
    };
    if (refused())
        return false;
    const QString temporary = writeTemporary(path, bytes, error);
    if (temporary.isEmpty())
        return false;
    const QByteArray temporaryName = QFile::encodeName(temporary);
    if (refused()) {
        ::unlink(temporaryName.constData());
        return false;
    }
    if (::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        setError(error, systemError(path));
        ::unlink(temporaryName.constData());
        return false;
    }
    return syncFolder(folder, error);
}

DurableFile::Created DurableFile::create(
    const QString& path, const QByteArray& bytes, QString* error)
{
    lastFailure = 0;
    const QString folder = parentOf(path);
    if (!makeFolder(folder, error))
        return Created::Failed;
    const QString temporary = writeTemporary(path, bytes, error);
    if (temporary.isEmpty())
        return Created::Failed;
    if (renameNoReplace(QFile::encodeName(temporary), QFile::encodeName(path)) != 0) {
        const bool taken = errno == EEXIST;
        if (!taken)
            setError(error, systemError(path));
        ::unlink(QFile::encodeName(temporary).constData());
        return taken ? Created::Taken : Created::Failed;
    }
    return syncFolder(folder, error) ? Created::Yes : Created::Failed;
}

bool DurableFile::remove(const QString& path, QString* error)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        setError(error, systemError(path));
        return false;
    }
    return syncFolder(parentOf(path), error);
}
