#include "operationrow.h"

#include "datafolder.h"
#include "journal.h"
#include "journalentry.h"
#include "machineid.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A backup is one settings page and its description: anything far larger is not one.
constexpr qint64 largestBackup = 1 << 20;

} // namespace

std::optional<OperationRow> OperationRow::fromLine(const QByteArray& line, const QString& station)
{
    const std::optional<JournalEntry> entry = JournalEntry::fromJson(line);
    if (!entry)
        return std::nullopt;
    OperationRow row;
    // Lines written before every line had its own id get one from their bytes, the same at
    // every sending.
    row.id = !entry->lineId.isEmpty()
        ? entry->lineId
        : QString::fromLatin1(QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex());
    row.writeId = entry->id;
    row.station = station;
    row.time = entry->time;
    row.operation = JournalEntry::operationName(entry->operation);
    row.result = entry->resultName();
    row.identifier = entry->identifier;
    row.serial = entry->serial;
    row.fileName = entry->firmwareFile;
    row.fileSha256 = QString::fromLatin1(entry->firmwareSha256);
    row.firmwareBefore = entry->firmwareBefore;
    row.firmwareAfter = entry->firmwareAfter;
    if (entry->carAfter)
        row.car = entry->carAfter->number;
    else if (entry->carBefore)
        row.car = entry->carBefore->number;
    row.backupSha256 = fileSha256Of(entry->backupPath);
    row.details = line;
    return row;
}

QString OperationRow::thisStation()
{
    return Journal::hostName() + QLatin1Char('/') + MachineId::id();
}

QString OperationRow::fileSha256Of(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // Only a regular file of our own making: a pipe or a link planted in a shared folder would
    // hold the sender up or point it elsewhere.
    const QString absolute = QDir(DataFolder::path()).absoluteFilePath(path);
    const QFileInfo info(absolute);
    if (!info.isFile() || info.isSymLink())
        return QString();
    QFile file(absolute);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestBackup)
        return QString();
    return QString::fromLatin1(
        QCryptographicHash::hash(file.read(largestBackup), QCryptographicHash::Sha256).toHex());
}
