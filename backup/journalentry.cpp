/*
 * Turns a JournalEntry into one compact JSON line and back. toJson writes every common field, null
 * where it is empty, and adds the fields of writes (ids, process, machine, blocks and the like)
 * only when they are set. fromJson accepts a line only when each field has the JSON type it
 * should, and the operation and result are among the known names; otherwise it returns nothing.
 * One "result" word carries both the stage and the outcome: resultName folds stage, confirmed,
 * unconfirmed and succeeded into it, and fromJson splits it back. Each helper takes null as
 * "absent" and returns false on a wrong type.
 */
#include "journalentry.h"

#include "settingsblock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// fromJson finds an operation by its name in this list, so an operation left out of it makes its
// lines unreadable even though toJson writes them.
const QList<JournalEntry::Operation> AllOperations = {
    JournalEntry::Operation::Info,
    JournalEntry::Operation::SettingsRead,
    JournalEntry::Operation::SettingsSave,
    JournalEntry::Operation::Restore,
    JournalEntry::Operation::FirmwareWrite,
    JournalEntry::Operation::Backup,
    JournalEntry::Operation::FeedDownload,
};

// Empty text goes out as null, and textFromJson reads null back as empty, so empty strings survive
// the round trip.
QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : text; }

QJsonValue carToJson(const std::optional<JournalEntry::Car>& car)
{
    if (!car)
        return QJsonValue();
    return QJsonObject { { "number", car->number }, { "name", car->name } };
}

bool carFromJson(const QJsonValue& value, std::optional<JournalEntry::Car>& car)
{
    if (value.isNull())
        return true;
    const QJsonObject object = value.toObject();
    const double number = object.value("number").toDouble(-1);
    if (!value.isObject() || number < 0 || number > 9999 || number != int(number)
        || !object.value("name").isString())
        return false;
    car = JournalEntry::Car { quint16(number), object.value("name").toString() };
    return true;
}

// Each value is written with the name at the same index of SettingsBlock::settingNames(), and an
// empty name past the end of that list. Reading ignores the names: only the order and "on" count.
QJsonValue settingsToJson(const QList<bool>& settings)
{
    if (settings.isEmpty())
        return QJsonValue();
    const QStringList names = SettingsBlock::settingNames();
    QJsonArray array;
    for (int k = 0; k < settings.size(); ++k)
        array.append(QJsonObject { { "name", names.value(k) }, { "on", settings[k] } });
    return array;
}

bool settingsFromJson(const QJsonValue& value, QList<bool>& settings)
{
    if (value.isNull())
        return true;
    if (!value.isArray())
        return false;
    // An element that is not an object becomes an empty object whose "on" is not a bool, so the
    // whole list is refused.
    for (const QJsonValue& setting : value.toArray()) {
        const QJsonValue on = setting.toObject().value("on");
        if (!on.isBool())
            return false;
        settings << on.toBool();
    }
    return true;
}

// A count of blocks; absent in older lines and in lines of other operations.
bool countFromJson(const QJsonValue& value, std::optional<quint32>& count)
{
    // Both null and a missing key count as absent, so older lines still parse.
    if (value.isNull() || value.isUndefined())
        return true;
    const double number = value.toDouble(-1);
    // The bounds are checked before the cast. A negative number or 4294967296 fails, and 3.5 fails
    // because quint32(3.5) is 3.
    if (!value.isDouble() || number < 0 || number > 0xFFFFFFFFu || number != quint32(number))
        return false;
    count = quint32(number);
    return true;
}

// A missing key leaves text as it was. A value of another type sets text to empty and returns
// false, which rejects the whole line.
bool textFromJson(const QJsonValue& value, QString& text)
{
    if (value.isNull() || value.isUndefined())
        return true;
    text = value.toString();
    return value.isString();
}

} // namespace

QString JournalEntry::operationName(Operation operation)
{
    switch (operation) {
    case Operation::Info:
        return QStringLiteral("info");
    case Operation::SettingsRead:
        return QStringLiteral("settings-read");
    case Operation::SettingsSave:
        return QStringLiteral("settings-save");
    case Operation::Restore:
        return QStringLiteral("restore");
    case Operation::FirmwareWrite:
        return QStringLiteral("firmware-write");
    case Operation::Backup:
        return QStringLiteral("backup");
    case Operation::FeedDownload:
        return QStringLiteral("feed-download");
    }
    // Reached only for a value outside the enum.
    return QString();
}

// Backup, Info, SettingsRead and FeedDownload leave the module as it was.
bool JournalEntry::writes(Operation operation)
{
    return operation == Operation::SettingsSave || operation == Operation::Restore
        || operation == Operation::FirmwareWrite;
}

QString JournalEntry::resultName() const
{
    // The stage comes first: a Started, Interrupted or Progress line names its stage whatever its
    // flags say. Only an Ended line looks at confirmed, then unconfirmed, then succeeded.
    switch (stage) {
    case Stage::Started:
        return QStringLiteral("started");
    case Stage::Interrupted:
        return QStringLiteral("interrupted");
    case Stage::Progress:
        return QStringLiteral("progress");
    case Stage::Ended:
        break;
    }
    if (confirmed)
        return QStringLiteral("confirmed");
    if (unconfirmed)
        return QStringLiteral("unconfirmed");
    return succeeded ? QStringLiteral("ok") : QStringLiteral("failed");
}

QByteArray JournalEntry::toJson() const
{
    // The time is put at its own UTC offset, so the ISO text is written from a fixed offset.
    const QDateTime stamp = time.toOffsetFromUtc(time.offsetFromUtc());
    QJsonObject object {
        { "time", stamp.toString(Qt::ISODateWithMs) },
        { "operation", operationName(operation) },
        { "identifier", textOrNull(identifier) },
        { "serial", textOrNull(serial) },
        { "firmwareBefore", textOrNull(firmwareBefore) },
        { "firmwareAfter", textOrNull(firmwareAfter) },
        { "firmwareFile", textOrNull(firmwareFile) },
        { "firmwareCrc",
            firmwareCrc ? QJsonValue(QStringLiteral("%1").arg(*firmwareCrc, 8, 16, QChar('0')))
                        : QJsonValue() },
        { "carBefore", carToJson(carBefore) },
        { "carAfter", carToJson(carAfter) },
        { "settingsBefore", settingsToJson(settingsBefore) },
        { "settingsAfter", settingsToJson(settingsAfter) },
        { "result", resultName() },
        { "errors", QJsonArray::fromStringList(errors) },
        { "backup", textOrNull(backupPath) },
        { "noBackup", noBackup },
    };
    // Only on the lines of writes, so the lines of reads stay as older versions wrote them.
    if (!id.isEmpty())
        object.insert("id", id);
    // Like id, lineId is left out when empty, so the lines of reads gain no new keys.
    if (!lineId.isEmpty())
        object.insert("lineId", lineId);
    // host, boot and processStart are written only together with a pid above 0. A line without a
    // pid therefore drops its host even when host is set.
    if (pid > 0) {
        object.insert("pid", pid);
        object.insert("host", host);
        if (!boot.isEmpty())
            object.insert("boot", boot);
        if (processStart > 0)
            object.insert("processStart", processStart);
    }
    if (!machine.isEmpty())
        object.insert("machine", machine);
    if (!restoredFrom.isEmpty())
        object.insert("restoredFrom", restoredFrom);
    if (!source.isEmpty())
        object.insert("source", source);
    if (refused)
        object.insert("refused", true);
    if (!firmwareFileVersion.isEmpty())
        object.insert("firmwareFileVersion", firmwareFileVersion);
    if (!firmwareSha256.isEmpty())
        object.insert("firmwareSha256", QString::fromLatin1(firmwareSha256));
    if (!firmwareSigner.isEmpty())
        object.insert("firmwareSigner", firmwareSigner);
    // The block counts are widened to qint64, so every quint32 value is stored as a whole JSON
    // number.
    if (blocksWritten)
        object.insert("blocksWritten", qint64(*blocksWritten));
    if (blocksTotal)
        object.insert("blocksTotal", qint64(*blocksTotal));
    // Compact output has no line break inside it, so one entry fills exactly one journal line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<JournalEntry> JournalEntry::fromJson(const QByteArray& line)
{
    // Malformed JSON, or a top-level value that is not an object, yields nothing.
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    JournalEntry entry;
    // A missing or unparsable time gives an invalid QDateTime, and the check below rejects it.
    entry.time = QDateTime::fromString(o.value("time").toString(), Qt::ISODateWithMs);
    const QString operation = o.value("operation").toString();
    const auto known = std::find_if(AllOperations.begin(), AllOperations.end(),
        [&operation](Operation candidate) { return operationName(candidate) == operation; });
    const QString result = o.value("result").toString();
    const QJsonValue crc = o.value("firmwareCrc");
    // Null means no CRC. A string must parse as hex, so "0000abcd" gives 0xabcd. Any other value,
    // including a missing key (undefined is not null), leaves crcOk false and rejects the line.
    bool crcOk = crc.isNull();
    if (crc.isString()) {
        const quint32 value = crc.toString().toUInt(&crcOk, 16);
        if (crcOk)
            entry.firmwareCrc = value;
    }
    // These are the seven words resultName can write.
    static const QStringList Results = { QStringLiteral("ok"), QStringLiteral("failed"),
        QStringLiteral("started"), QStringLiteral("interrupted"), QStringLiteral("progress"),
        QStringLiteral("unconfirmed"), QStringLiteral("confirmed") };
    QString sha256;
    const QJsonValue pid = o.value("pid");
    const QJsonValue refused = o.value("refused");
    const QJsonValue processStart = o.value("processStart");
    // Every check must hold. pid, processStart and refused may be missing, but when present they
    // must be a number or a bool; errors must be an array and noBackup a bool. The textFromJson
    // calls fill the entry as they check, which does not matter because a refused entry is
    // dropped.
    if (!entry.time.isValid() || known == AllOperations.end() || !crcOk || !Results.contains(result)
        || !(pid.isUndefined() || pid.isDouble()) || !textFromJson(o.value("id"), entry.id)
        || !textFromJson(o.value("lineId"), entry.lineId)
        || !textFromJson(o.value("host"), entry.host)
        || !textFromJson(o.value("machine"), entry.machine)
        || !textFromJson(o.value("boot"), entry.boot)
        || !(processStart.isUndefined() || processStart.isDouble()) || !o.value("errors").isArray()
        || !o.value("noBackup").isBool() || !textFromJson(o.value("identifier"), entry.identifier)
        || !textFromJson(o.value("serial"), entry.serial)
        || !textFromJson(o.value("firmwareBefore"), entry.firmwareBefore)
        || !textFromJson(o.value("firmwareAfter"), entry.firmwareAfter)
        || !textFromJson(o.value("firmwareFile"), entry.firmwareFile)
        || !textFromJson(o.value("backup"), entry.backupPath)
        || !textFromJson(o.value("restoredFrom"), entry.restoredFrom)
        || !textFromJson(o.value("source"), entry.source)
        || !(refused.isUndefined() || refused.isBool())
        || !textFromJson(o.value("firmwareFileVersion"), entry.firmwareFileVersion)
        || !textFromJson(o.value("firmwareSha256"), sha256)
        || !textFromJson(o.value("firmwareSigner"), entry.firmwareSigner)
        || !countFromJson(o.value("blocksWritten"), entry.blocksWritten)
        || !countFromJson(o.value("blocksTotal"), entry.blocksTotal)
        || !carFromJson(o.value("carBefore"), entry.carBefore)
        || !carFromJson(o.value("carAfter"), entry.carAfter)
        || !settingsFromJson(o.value("settingsBefore"), entry.settingsBefore)
        || !settingsFromJson(o.value("settingsAfter"), entry.settingsAfter))
        return std::nullopt;
    // known is valid here, since the check above rejected AllOperations.end().
    entry.operation = *known;
    // A write confirmed later went well; one not confirmed is not known to have.
    entry.confirmed = result == QLatin1String("confirmed");
    entry.unconfirmed = result == QLatin1String("unconfirmed");
    // A confirmed line counts as having succeeded.
    entry.succeeded = result == QLatin1String("ok") || entry.confirmed;
    // The remaining words (ok, failed, unconfirmed, confirmed) make an Ended line.
    entry.stage = result == QLatin1String("started") ? Stage::Started
        : result == QLatin1String("interrupted")     ? Stage::Interrupted
        : result == QLatin1String("progress")        ? Stage::Progress
                                                     : Stage::Ended;
    entry.firmwareSha256 = sha256.toLatin1();
    // A missing pid reads as 0, which toJson takes as "no process".
    entry.pid = qint64(pid.toDouble(0));
    entry.processStart = qint64(processStart.toDouble(0));
    entry.noBackup = o.value("noBackup").toBool();
    entry.refused = refused.toBool();
    // Elements that are not strings become empty texts.
    for (const QJsonValue& error : o.value("errors").toArray())
        entry.errors << error.toString();
    return entry;
}
