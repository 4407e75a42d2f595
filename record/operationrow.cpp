#include "operationrow.h"

#include "datafolder.h"
#include "filename.h"
#include "journal.h"
#include "journalentry.h"
#include "jsonstrings.h"
#include "machineid.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

// A backup is one settings page and its description: anything far larger is not one.
constexpr qint64 largestBackup = 1 << 20;

const QString keptLine = QStringLiteral("journalLine");

// Text the server's jsonb refuses: a lone surrogate (a name's byte that is no UTF-8, as the
// journal keeps it) or U+0000.
bool storable(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSurrogate() || c.isNull())
            return false;
    }
    return true;
}

bool storable(const QJsonValue& value)
{
    if (value.isString())
        return storable(value.toString());
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) {
            if (!storable(item))
                return false;
        }
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!storable(it.key()) || !storable(it.value()))
                return false;
        }
    }
    return true;
}

QString shown(const QString& text)
{
    return FileName::shown(text).replace(QChar(0), QLatin1String("\\x00"));
}

QJsonValue shown(const QJsonValue& value)
{
    return JsonStrings::mapped(
        value, [](const QString& text) { return shown(text); }, JsonStrings::Keys::Mapped);
}

bool validUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// The line as the server takes it: as it is, or, when it holds text jsonb refuses, with such
// text shown as \xNN and the exact bytes beside it, so nothing is lost.
QByteArray storedDetails(const QByteArray& line)
{
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    if (validUtf8(line) && storable(QJsonValue(object)))
        return line;
    QJsonObject kept = shown(QJsonValue(object)).toObject();
    kept.insert(keptLine, QString::fromLatin1(line.toBase64()));
    return QJsonDocument(kept).toJson(QJsonDocument::Compact);
}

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
    row.identifier = shown(entry->identifier);
    row.serial = shown(entry->serial);
    row.fileName = shown(entry->firmwareFile);
    row.fileSha256 = QString::fromLatin1(entry->firmwareSha256);
    row.firmwareBefore = shown(entry->firmwareBefore);
    row.firmwareAfter = shown(entry->firmwareAfter);
    if (entry->carAfter)
        row.car = entry->carAfter->number;
    else if (entry->carBefore)
        row.car = entry->carBefore->number;
    row.backupSha256 = fileSha256Of(entry->backupPath);
    row.details = storedDetails(line);
    return row;
}

QString OperationRow::thisStation()
{
    return Journal::hostName() + QLatin1Char('/') + MachineId::tag();
}

QByteArray OperationRow::journalLine(const QByteArray& details)
{
    // Only a stored line that went in changed carries the key; a journal's own lines never do.
    if (!details.contains(keptLine.toLatin1()))
        return details;
    const QJsonValue kept = QJsonDocument::fromJson(details).object().value(keptLine);
    return kept.isString() ? QByteArray::fromBase64(kept.toString().toLatin1()) : details;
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
