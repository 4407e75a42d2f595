#include "processidentity.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A small file of the kernel's, read whole without blocking.
QByteArray readProc(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes(4096, '\0');
    ssize_t got;
    do
        got = ::read(fd, bytes.data(), size_t(bytes.size()));
    while (got < 0 && errno == EINTR);
    ::close(fd);
    bytes.resize(qMax<ssize_t>(got, 0));
    return bytes;
}

} // namespace

QString ProcessIdentity::bootId()
{
    static const QString cached
        = QString::fromLatin1(readProc("/proc/sys/kernel/random/boot_id").trimmed());
    return cached;
}

qint64 ProcessIdentity::startTime(qint64 pid)
{
    if (pid <= 0)
        return 0;
    const QByteArray stat = readProc("/proc/" + QByteArray::number(pid) + "/stat");
    // The command name, in parentheses, may hold spaces and parentheses itself: the fields are
    // counted from the last ')'. The start time is the 22nd field, the 20th after it.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

bool ProcessIdentity::running(qint64 pid, const QString& boot, qint64 started)
{
    if (pid <= 0 || boot.isEmpty() || boot != bootId())
        return false;
    const qint64 now = startTime(pid);
    return now != 0 && now == started;
}
