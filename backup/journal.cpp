#include "journal.h"

#include "datafile.h"
#include "datafolder.h"
#include "durablefile.h"
#include "machineid.h"
#include "processidentity.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The line as written; the end of a write also says when it ended (its "time" is when it
// began), so the record can tell how long writes take.
QByteArray withEnd(const JournalEntry& line)
{
    const QByteArray json = line.toJson();
    if (line.stage != JournalEntry::Stage::Ended || line.confirmed
        || !JournalEntry::writes(line.operation))
        return json;
    // Added to the bytes as they are: a name's bytes that are no UTF-8 stay as toJson wrote them.
    const QDateTime now = QDateTime::currentDateTime();
    return json.chopped(1) + ",\"ended\":\""
        + now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1() + "\"}";
}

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

bool stillRunning(const JournalEntry& entry)
{
    if (entry.pid <= 0 || !Journal::thisMachine(entry))
        return false;
    // A line that knows its boot and start time is judged by them: after a reboot, or once the
    // process id went to another process, the write is no longer running.
    if (!entry.boot.isEmpty())
        return ProcessIdentity::running(entry.pid, entry.boot, entry.processStart);
    return ::kill(pid_t(entry.pid), 0) == 0 || errno == EPERM;
}

// Blocks behind the file's end taken for it without changing its size: lines appended later
// fill them, so a disk that fills up in the meantime cannot refuse them. A file system that
// cannot do this (some network ones) holds nothing, and the line goes on as it always did.
bool keepRoom(int fd, qint64 bytes, QString& error)
{
#ifdef Q_OS_LINUX
    struct stat info { };
    if (bytes <= 0 || ::fstat(fd, &info) != 0)
        return true;
    int result = 0;
    do
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, info.st_size, bytes);
    while (result != 0 && errno == EINTR);
    if (result == 0 || (errno != ENOSPC && errno != EDQUOT && errno != EFBIG))
        return true;
    error = systemError();
    return false;
#else
    Q_UNUSED(fd);
    Q_UNUSED(bytes);
    Q_UNUSED(error);
    return true;
#endif
}

bool appendLine(const QString& path, QByteArray line, qint64 room, QString& error)
{
    // Read access too, for the look at the last byte.
    // Not blocking: whatever lies under the journal's name in a shared folder (a FIFO) cannot
    // hold the write up; and only a regular file is written to.
    const int mode = DurableFile::fileMode(QFileInfo(path).absolutePath(), true);
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = systemError();
        return false;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = DataFile::problemText(DataFile::Problem::NotAFile);
        ::close(fd);
        return false;
    }
    // Made before the journal was private, or under another umask: the journal names modules and
    // cars of customers; in a folder shared with a group it is the group's to read.
    if (info.st_uid == ::geteuid()) {
        const mode_t wanted
            = info.st_size == 0 ? mode_t(mode) : (info.st_mode & 0777 & mode_t(mode | 0600));
        if ((info.st_mode & 0777) != wanted)
            ::fchmod(fd, wanted);
    }
    if (endsTorn(fd))
        line.prepend('\n');
    if (room > 0 && !keepRoom(fd, line.size() + room, error)) {
        ::close(fd);
        return false;
    }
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
#endif

} // namespace

Journal::Journal(const QString& path)
    : filePath(path)
{
}

QString Journal::defaultPath()
{
    return DataFolder::path() + QStringLiteral("/journal-%1.jsonl").arg(MachineId::tag());
}

bool Journal::append(const JournalEntry& entry, QString* error) const
{
    return appendKeepingRoom(entry, 0, error);
}

bool Journal::appendKeepingRoom(const JournalEntry& entry, qint64 room, QString* error) const
{
    QString reason;
    const QString folder = QFileInfo(filePath).absolutePath();
    JournalEntry line = entry;
    if (line.machine.isEmpty())
        line.machine = MachineId::tag();
    // Every line its own id, a copy of an earlier line (an Interrupted one) included.
    line.lineId = newId();
    bool ok = DurableFile::makeFolder(folder, &reason)
        && appendLine(filePath, withEnd(line) + '\n', room, reason);
    // A line is only as safe as the journal's name in its folder: whoever made the name (another
    // thread of `flash --all`, another program, an append that failed after creating it) may
    // not have synced it yet, so this process syncs it once before it counts on it.
    if (ok)
        ok = DurableFile::makeNameDurable(filePath, &reason);
    if (!ok && error)
        *error = reason;
    return ok;
}

void Journal::markRunning(JournalEntry& entry)
{
    entry.pid = QCoreApplication::applicationPid();
    entry.host = hostName();
    entry.machine = MachineId::tag();
    entry.boot = ProcessIdentity::bootId();
    entry.processStart = ProcessIdentity::startTime(entry.pid);
}

void Journal::clearRunning(JournalEntry& entry)
{
    entry.pid = 0;
    entry.host.clear();
    entry.boot.clear();
    entry.processStart = 0;
}

bool Journal::thisMachine(const JournalEntry& line)
{
    if (line.foreign)
        return false;
    if (!line.machine.isEmpty())
        return line.machine == MachineId::tag();
    // Older lines know only the host name.
    return line.host.isEmpty() || line.host == hostName();
}

Journal::Reading Journal::read() const
{
    Reading reading;
    const QString own = QFileInfo(filePath).absoluteFilePath();
    for (const QString& path : files()) {
        // The single journal of earlier versions was every machine's: its lines tell by host.
        const bool foreign
            = path != own && QFileInfo(path).fileName() != QLatin1String("journal.jsonl");
        readFile(path, foreign, path == own, reading);
    }
    // Each file is in time order; together they are put in it, a write's lines in their order.
    std::stable_sort(reading.entries.begin(), reading.entries.end(),
        [](const JournalEntry& a, const JournalEntry& b) { return a.time < b.time; });
    return reading;
}

QStringList Journal::files() const
{
    const QFileInfo own(filePath);
    QStringList paths;
    const QDir folder = own.absoluteDir();
    // System too: a FIFO or a device under a journal's name is said, not passed over.
    for (const QString& name :
        folder.entryList({ QStringLiteral("journal.jsonl"), QStringLiteral("journal-*.jsonl") },
            QDir::Files | QDir::System | QDir::Hidden, QDir::Name))
        paths << folder.absoluteFilePath(name);
    if (!paths.contains(own.absoluteFilePath()))
        paths.prepend(own.absoluteFilePath());
    return paths;
}

void Journal::readFile(const QString& path, bool foreign, bool own, Reading& reading)
{
    DataFile file;
    if (!file.open(path)) {
        // This machine's journal before its first line is no fault; any other file is said.
        if (!(own && file.problem() == DataFile::Problem::Missing))
            reading.unreadableFiles << path + QStringLiteral(": ") + file.reason();
        return;
    }
    const int skippedBefore = reading.skipped;
    QByteArray line;
    while (file.readLine(line)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (std::optional<JournalEntry> entry = JournalEntry::fromJson(line)) {
            entry->foreign = foreign;
            reading.entries << *entry;
        } else {
            ++reading.skipped;
        }
    }
    reading.skipped += file.skippedLines();
    if (file.problem() != DataFile::Problem::None)
        reading.unreadableFiles << path + QStringLiteral(": ") + file.reason();
    if (reading.skipped > skippedBefore)
        reading.damagedFiles << path;
}

QString Journal::newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString Journal::hostName() { return QSysInfo::machineHostName(); }

namespace {

bool sameModule(const JournalEntry& line, const QString& identifier, const QString& serial)
{
    return line.serial == serial && (identifier.isEmpty() || line.identifier == identifier);
}

QSet<QString> endedIds(const QList<JournalEntry>& lines)
{
    QSet<QString> ids;
    for (const JournalEntry& line : lines) {
        if (!line.id.isEmpty() && line.stage != JournalEntry::Stage::Started
            && line.stage != JournalEntry::Stage::Progress)
            ids.insert(line.id);
    }
    return ids;
}

// How far each write got, by its id: the blocks of its last progress line.
QHash<QString, quint32> progressById(const QList<JournalEntry>& lines)
{
    QHash<QString, quint32> blocks;
    for (const JournalEntry& line : lines) {
        if (line.stage == JournalEntry::Stage::Progress && line.blocksWritten)
            blocks.insert(line.id, *line.blocksWritten);
    }
    return blocks;
}

void takeProgress(JournalEntry& line, const QHash<QString, quint32>& progress)
{
    const auto found = progress.constFind(line.id);
    if (found != progress.constEnd())
        line.blocksWritten = *found;
}

} // namespace

QList<JournalEntry> Journal::history(const QList<JournalEntry>& lines)
{
    const QSet<QString> ended = endedIds(lines);
    const QHash<QString, quint32> progress = progressById(lines);
    QList<JournalEntry> entries;
    for (JournalEntry line : lines) {
        if (line.stage == JournalEntry::Stage::Progress)
            continue;
        if (line.stage == JournalEntry::Stage::Started) {
            if (ended.contains(line.id))
                continue;
            if (!stillRunning(line))
                line.stage = JournalEntry::Stage::Interrupted;
            takeProgress(line, progress);
        }
        entries << line;
    }
    return entries;
}

QList<JournalEntry> Journal::unfinished(const QString& identifier, const QString& serial) const
{
    return unfinished(read().entries, identifier, serial);
}

QList<JournalEntry> Journal::unfinished(
    const QList<JournalEntry>& lines, const QString& identifier, const QString& serial)
{
    const QSet<QString> ended = endedIds(lines);
    const QHash<QString, quint32> progress = progressById(lines);
    QList<JournalEntry> open;
    for (JournalEntry line : lines) {
        // A write still under way in a living process is not cut off, whoever else holds a
        // module of that name (two benches sharing the data folder); and only this machine can
        // tell whether its own processes live.
        if (line.stage == JournalEntry::Stage::Started && !ended.contains(line.id)
            && sameModule(line, identifier, serial) && thisMachine(line) && !stillRunning(line)) {
            takeProgress(line, progress);
            open << line;
        }
    }
    return open;
}

std::optional<JournalEntry> Journal::lastWrite(
    const QString& identifier, const QString& serial) const
{
    return lastWrite(read().entries, identifier, serial);
}

std::optional<JournalEntry> Journal::lastWrite(
    const QList<JournalEntry>& lines, const QString& identifier, const QString& serial)
{
    // This machine's own lines only: another bench's later line (its clock may run ahead, or it
    // may be forged) cannot hide a write this bench left cut off.
    QList<JournalEntry> own;
    for (const JournalEntry& line : lines) {
        if (thisMachine(line))
            own << line;
    }
    const QList<JournalEntry> entries = history(own);
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        const bool write = entry->operation == JournalEntry::Operation::SettingsSave
            || entry->operation == JournalEntry::Operation::Restore
            || entry->operation == JournalEntry::Operation::FirmwareWrite;
        // A write refused before it began has no id and left the module as it was; older
        // journals gave none to any write, and a write of theirs that succeeded counts.
        const bool began = !entry->id.isEmpty() || entry->succeeded;
        if (write && began && sameModule(*entry, identifier, serial))
            return *entry;
    }
    return std::nullopt;
}
QList<JournalEntry> Journal::closeUnfinished(
    const QString& identifier, const QString& serial, QString* error) const
{
    return closeUnfinished(read().entries, identifier, serial, error);
}

QList<JournalEntry> Journal::closeUnfinished(const QList<JournalEntry>& lines,
    const QString& identifier, const QString& serial, QString* error) const
{
    QList<JournalEntry> closed;
    for (JournalEntry line : unfinished(lines, identifier, serial)) {
        line.stage = JournalEntry::Stage::Interrupted;
        clearRunning(line);
        // Told all the same when the journal cannot be written: the next holder tells again.
        append(line, error);
        closed << line;
    }
    return closed;
}
