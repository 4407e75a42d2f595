/*
 * Reads files that may sit in a folder other accounts share. open() uses a non-blocking, no-follow
 * descriptor, takes a symbolic link only under the ownership checks below, and checks on that
 * descriptor that it is a regular file within the size limit. After that, readAll() or readLine()
 * pull chunks through fill() into one buffer. readLine() keeps start as the next unread byte and
 * base as the file offset of the buffer's first byte, so offset() stays right as consumed bytes
 * are dropped. Failures go through fail(), which records the problem and its text and closes the
 * descriptor.
 */
#include "datafile.h"

#include "datafolder.h"
#include "filename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each fill() reads at most this much, which also bounds how far readLine() runs past maxLine
// before it drops what it holds.
constexpr qsizetype ChunkSize = 64 * 1024;

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

int openNoFollow(const QByteArray& native, int extra)
{
    int fd;
    // Retried while a signal interrupts the open; O_NONBLOCK keeps a FIFO with no writer from
    // holding the open up.
    do
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extra);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Links are judged inside the data folder, where other accounts may place them; a path the user
// gave elsewhere is the user's own choice, link or not.
bool inDataFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(QFileInfo(DataFolder::path()).absoluteFilePath());
    // The folder gets a trailing '/' so that a sibling whose name only begins with the folder's
    // name, such as /data/tv2 beside /data/tv, does not count; the folder itself does not count
    // either.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath())
        .startsWith(folder + QLatin1Char('/'));
}

} // namespace

DataFile::~DataFile()
{
    if (fd >= 0)
        ::close(fd);
}

QString DataFile::problemText(Problem problem, qint64 maxSize)
{
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::Missing:
        return QCoreApplication::translate("DataFile", "файла нет");
    case Problem::NotAFile:
        return QCoreApplication::translate("DataFile", "это не обычный файл");
    case Problem::Unreadable:
        return QCoreApplication::translate("DataFile", "файл не читается");
    case Problem::TooLarge:
        // The %1 is the limit that fail() passes from open(), so a limit of 4096 gives a text
        // naming 4096 bytes.
        return QCoreApplication::translate("DataFile", "файл больше %1 байт").arg(maxSize);
    case Problem::StrangerLink:
        return QCoreApplication::translate("DataFile", "ссылка другой учетной записи: не открыта");
    }
    return QString();
}

// Returns false so callers can return its result; closing the descriptor makes fill(), sync() and
// seek() stop at their fd check after any failure.
bool DataFile::fail(Problem problem, const QString& detail)
{
    fault = problem;
    why = problemText(problem, limit);
    if (!detail.isEmpty())
        why += QStringLiteral(": ") + detail;
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    return false;
}

bool DataFile::mayFollow(const QString& path)
{
    const QByteArray native = FileName::toNative(path);
    struct stat link { };
    // A name that is not a link, or that lstat cannot look at, is allowed; only a link is judged.
    if (::lstat(native.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return true;
    struct stat target { };
    // A dangling link fails the stat and is refused.
    return link.st_uid == ::geteuid() && ::stat(native.constData(), &target) == 0
        && target.st_uid == ::geteuid();
}

bool DataFile::open(const QString& path, qint64 maxSize)
{
    // Every piece of state from an earlier open is reset, so a reopened object carries over no old
    // error, buffered bytes or counts.
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    limit = maxSize;
    fault = Problem::None;
    why.clear();
    buffer.clear();
    start = 0;
    atEnd = false;
    ended = false;
    base = 0;
    skipped = 0;
    const QByteArray native = FileName::toNative(path);
    fd = openNoFollow(native, O_NOFOLLOW);
    // O_NOFOLLOW fails with ELOOP when the last component is a symbolic link.
    if (fd < 0 && errno == ELOOP) {
        // A link: taken only when the user made it, and then only to a file of the user's (the
        // target is looked at on the open descriptor, so it cannot be swapped in between).
        const bool judged = inDataFolder(path);
        struct stat link { };
        if (judged && (::lstat(native.constData(), &link) != 0 || link.st_uid != ::geteuid()))
            return fail(Problem::StrangerLink);
        // Outside the data folder the link is followed with no owner check.
        fd = openNoFollow(native, 0);
        struct stat target { };
        if (judged && fd >= 0 && ::fstat(fd, &target) == 0 && target.st_uid != ::geteuid())
            return fail(Problem::StrangerLink);
    }
    // ENOENT counts as missing; any other open error counts as unreadable, with the system's text
    // added.
    if (fd < 0)
        return fail(errno == ENOENT ? Problem::Missing : Problem::Unreadable, systemError());
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return fail(Problem::Unreadable, systemError());
    if (!S_ISREG(info.st_mode))
        return fail(Problem::NotAFile);
    if (limit >= 0 && info.st_size > limit)
        return fail(Problem::TooLarge);
    return true;
}

// Appends up to one chunk to the buffer; false at the end of the file or on an error.
bool DataFile::fill()
{
    if (fd < 0 || atEnd)
        return false;
    const qsizetype before = buffer.size();
    // The buffer grows by a whole chunk for read() to fill, then shrinks to what arrived, or back
    // to its old size on an error.
    buffer.resize(before + ChunkSize);
    ssize_t got;
    do
        got = ::read(fd, buffer.data() + before, size_t(ChunkSize));
    while (got < 0 && errno == EINTR);
    buffer.resize(before + qMax<ssize_t>(got, 0));
    if (got < 0) {
        fail(Problem::Unreadable, systemError());
        return false;
    }
    // Only a zero-byte read marks the end; atEnd then stops further reads until seek() clears it.
    atEnd = got == 0;
    return got > 0;
}

QByteArray DataFile::readAll()
{
    // The limit is checked again after each chunk, so a file that grew past it since open() is
    // dropped as soon as one chunk crosses the limit.
    while (fault == Problem::None && fill()) {
        if (limit >= 0 && buffer.size() > limit) {
            fail(Problem::TooLarge);
            buffer.clear();
            return QByteArray();
        }
    }
    if (fault != Problem::None)
        return QByteArray();
    // Cleared after the move so the object is left with a defined, empty buffer.
    QByteArray bytes = std::move(buffer);
    buffer.clear();
    return bytes;
}

bool DataFile::readLine(QByteArray& line, qsizetype maxLine)
{
    bool overlong = false;
    for (;;) {
        const qsizetype end = buffer.indexOf('\n', start);
        if (end >= 0) {
            // When overlong is set, the bytes before this break were already thrown away, so the
            // break ends a skipped line even if the part left is short.
            if (!overlong && end - start <= maxLine) {
                line = buffer.mid(start, end - start);
                start = end + 1;
                ended = true;
                return true;
            }
            // The rest of an over-long line is dropped as it comes: it is never held whole.
            ++skipped;
            overlong = false;
            start = end + 1;
            continue;
        }
        // With no break in sight and more than maxLine bytes pending, the line cannot be returned
        // and its bytes are dropped. With maxLine 65536 and 70000 bytes pending, base grows by the
        // whole buffer size, since base is the offset of the buffer's first byte.
        if (buffer.size() - start > maxLine) {
            overlong = true;
            base += buffer.size();
            buffer.clear();
            start = 0;
        } else if (start > 0) {
            base += start;
            buffer.remove(0, start);
            start = 0;
        }
        if (!fill()) {
            // An over-long line that runs to the end of the file is counted as skipped too.
            if (overlong) {
                ++skipped;
                base += buffer.size();
                buffer.clear();
                return false;
            }
            // A read error returns false even when part of a line is buffered.
            if (buffer.isEmpty() || fault != Problem::None)
                return false;
            line = buffer; // the last line, without a line break
            ended = false;
            base += buffer.size();
            buffer.clear();
            return true;
        }
    }
}

bool DataFile::sync()
{
    if (fd < 0)
        return false;
    if (::fsync(fd) != 0)
        return fail(Problem::Unreadable, systemError());
    return true;
}

bool DataFile::seek(qint64 to)
{
    if (fd < 0)
        return false;
    if (::lseek(fd, off_t(to), SEEK_SET) < 0)
        return fail(Problem::Unreadable, systemError());
    // Read-ahead is dropped and base set so that offset() gives `to`; skipped and ended are kept.
    buffer.clear();
    start = 0;
    base = to;
    atEnd = false;
    return true;
}

DataFile::Reading DataFile::read(const QString& path, qint64 maxSize)
{
    DataFile file;
    Reading reading;
    if (file.open(path, maxSize))
        reading.bytes = file.readAll();
    // Copied whether or not open() succeeded, so a failure in open() or in readAll() shows in the
    // result.
    reading.problem = file.problem();
    reading.reason = file.reason();
    return reading;
}
