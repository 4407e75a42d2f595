#include "backupstore.h"

#include "backupfile.h"
#include "backupformat.h"
#include "datafolder.h"
#include "durablefile.h"
#include "machineid.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr int MaxNamePart = 48;
// Backups of one module in one second, by one machine: far more than any bench makes.
constexpr int MaxSequence = 9999;
const QString StampFormat = QStringLiteral("yyyyMMdd-HHmmss");

// `dash` false for the part before the separating '-': with a '-' of its own, identifier "A-B"
// and serial "C" would share a folder with identifier "A" and serial "B-C".
QString safePart(const QString& text, bool dash = true)
{
    QString safe;
    for (const QChar c : text) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit()
            || (dash && c == QLatin1Char('-')) || c == QLatin1Char('_');
        safe += plain && c.unicode() < 128 ? c : QLatin1Char('_');
    }
    if (safe == text && !safe.isEmpty() && safe.size() <= MaxNamePart)
        return safe;
    const QByteArray hash
        = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    return safe.left(MaxNamePart) + QLatin1Char('~') + QString::fromLatin1(hash);
}

std::optional<BackupStore::Entry> entryFor(const QFileInfo& file)
{
    static const QRegularExpression name(
        QStringLiteral("^(\\d{8}-\\d{6})(?:-([0-9a-f]{8}))?(?:-([1-9]\\d{0,5}))?\\.json$"));
    const QRegularExpressionMatch match = name.match(file.fileName());
    if (!match.hasMatch())
        return std::nullopt;
    BackupStore::Entry entry;
    entry.path = file.absoluteFilePath();
    entry.time = QDateTime::fromString(match.captured(1), StampFormat);
    entry.time.setTimeSpec(Qt::UTC);
    entry.machine = match.captured(2);
    entry.sequence = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
    if (!entry.time.isValid())
        return std::nullopt;
    return entry;
}

} // namespace

BackupStore::BackupStore(const QString& root)
    : rootPath(root)
{
}

QString BackupStore::defaultRoot() { return DataFolder::path() + QStringLiteral("/backups"); }

QString BackupStore::folderName(const QString& identifier, const QString& serial)
{
    // A module's identifier has one shape, with exactly two dashes: kept as it is, as the folders
    // of earlier versions have it. Any other is made dashless, so the dash after it always
    // separates it from the serial number.
    static const QRegularExpression moduleShape(
        QStringLiteral("^[A-Za-z0-9_]-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}$"));
    const QString identifierPart
        = moduleShape.match(identifier).hasMatch() ? identifier : safePart(identifier, false);
    return identifierPart + QLatin1Char('-') + safePart(serial);
}

QString BackupStore::folderFor(const QString& identifier, const QString& serial) const
{
    return rootPath + QLatin1Char('/') + folderName(identifier, serial);
}

QList<BackupStore::Entry> BackupStore::list(const QString& identifier, const QString& serial) const
{
    QList<Entry> entries;
    const QDir folder(folderFor(identifier, serial));
    for (const QFileInfo& file : folder.entryInfoList({ QStringLiteral("*.json") }, QDir::Files)) {
        // An empty file is a name reserved by a writer whose backup is not there yet (or never
        // came, the writer killed): no backup to take.
        if (file.size() == 0)
            continue;
        if (std::optional<Entry> entry = entryFor(file))
            entries << *entry;
    }
    // A name dated after this moment was given by a clock that runs ahead (another bench's) or by
    // hand: were it taken as the newest, it would stay so for ever and hide every backup made
    // after it. It comes after the others until its time has come.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::sort(entries.begin(), entries.end(), [&now](const Entry& a, const Entry& b) {
        const bool aAhead = a.time > now;
        if (aAhead != (b.time > now))
            return !aAhead;
        if (a.time != b.time)
            return a.time > b.time;
        return a.machine != b.machine ? a.machine > b.machine : a.sequence > b.sequence;
    });
    return entries;
}

std::optional<BackupStore::Entry> BackupStore::entryOf(const QString& path)
{
    return entryFor(QFileInfo(path));
}

std::optional<BackupStore::Entry> BackupStore::newest(
    const QString& identifier, const QString& serial) const
{
    const QList<Entry> entries = list(identifier, serial);
    if (entries.isEmpty())
        return std::nullopt;
    return entries.first();
}

BackupStore::Stored BackupStore::store(const BackupRecord& record) const
{
    Stored stored;
    if (const std::optional<Entry> last = newest(record.identifier, record.serial)) {
        const BackupReading previous = BackupFile::read(last->path);
        if (previous.ok() && previous.record.page == record.page
            && previous.record.identifier == record.identifier
            && previous.record.serial == record.serial) {
            stored.outcome = Outcome::Unchanged;
            stored.path = last->path;
            return stored;
        }
    }
    const QString folder = folderFor(record.identifier, record.serial);
    QString error;
    if (!DurableFile::makeFolder(rootPath, &error) || !DurableFile::makeFolder(folder, &error)) {
        stored.message
            = BackupFormat::problemText(BackupProblem::CannotWrite) + QStringLiteral(": ") + error;
        return stored;
    }
    // The name is taken in the same step as it is made: a name another bench or program took
    // meanwhile leaves its backup as it is, and this one goes under the next.
    BackupReading written;
    bool taken = true;
    for (int sequence = 1; taken && sequence <= MaxSequence; ++sequence) {
        stored.path = nameFor(folder, record.time, sequence);
        written = BackupFile::create(record, stored.path, taken);
    }
    stored.outcome = written.ok() ? Outcome::Stored : Outcome::Failed;
    stored.message = written.message;
    return stored;
}

QString BackupStore::nameFor(const QString& folder, const QDateTime& time, int sequence)
{
    // The machine's tag keeps two benches that share the folder from taking one name.
    const QString stamp = time.toUTC().toString(StampFormat) + QLatin1Char('-') + MachineId::tag();
    return folder + QLatin1Char('/') + stamp
        + (sequence > 1 ? QStringLiteral("-%1.json").arg(sequence) : QStringLiteral(".json"));
}
