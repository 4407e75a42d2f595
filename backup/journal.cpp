#include "journal.h"

#include "datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A line torn by a crash has no line break: the next entry starts a line of its own, or it
// would be glued to the torn one and be lost with it.
bool endsTorn(int fd)
{
    struct stat info { };
    if (fstat(fd, &info) != 0 || info.st_size == 0)
        return false;
    char last = '\n';
    return pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

bool appendLine(const QString& path, QByteArray line, QString& error)
{
    // Read access too, for the look at the last byte.
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = systemError();
        return false;
    }
    if (endsTorn(fd))
        line.prepend('\n');
    // O_APPEND puts the whole line at the end of the file in one step; a short write (a full
    // disk) is carried on, and the reader skips a line that still ends up torn.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = systemError();
            ::close(fd);
            return false;
        }
        done += written;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        error = systemError();
    return ::close(fd) == 0 && synced;
}
#else
bool appendLine(const QString& path, QByteArray line, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::Append)) {
        error = file.errorString();
        return false;
    }
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
        line.prepend('\n');
    const bool ok = file.write(line) == line.size() && file.flush();
    if (!ok)
        error = file.errorString();
    return ok;
}
#endif

} // namespace

Journal::Journal(const QString& path)
    : filePath(path)
{
}

QString Journal::defaultPath() { return DataFolder::path() + QStringLiteral("/journal.jsonl"); }

bool Journal::append(const JournalEntry& entry, QString* error) const
{
    QString reason;
    const QString folder = QFileInfo(filePath).absolutePath();
    bool ok = QDir().mkpath(folder);
    if (!ok)
        reason = folder;
    else
        ok = appendLine(filePath, entry.toJson() + '\n', reason);
    if (!ok && error)
        *error = reason;
    return ok;
}

Journal::Reading Journal::read() const
{
    Reading reading;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return reading;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        if (std::optional<JournalEntry> entry = JournalEntry::fromJson(line))
            reading.entries << *entry;
        else
            ++reading.skipped;
    }
    return reading;
}
