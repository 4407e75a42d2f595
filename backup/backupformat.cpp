/*
 * Writes a BackupRecord as one indented JSON object and reads one back. Decoding checks in a fixed
 * order (size, JSON, format name, version, string fields, hex page, time, the page's own block
 * check, then car and settings against the page), and the first check that fails decides the
 * BackupProblem. problemText() gives each problem its translated text.
 */
#include "backupformat.h"

#include "settingsblock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <optional>

namespace {

// These are the field names in the file; renaming one makes every existing backup read as Damaged
// or NotABackup.
const QString FormatKey = QStringLiteral("format");
const QString VersionKey = QStringLiteral("version");
const QString IdentifierKey = QStringLiteral("identifier");
const QString SerialKey = QStringLiteral("serial");
const QString FirmwareKey = QStringLiteral("firmwareVersion");
const QString TimeKey = QStringLiteral("time");
const QString CarKey = QStringLiteral("car");
const QString NumberKey = QStringLiteral("number");
const QString NameKey = QStringLiteral("name");
const QString SettingsKey = QStringLiteral("settings");
const QString OnKey = QStringLiteral("on");
const QString PageKey = QStringLiteral("page");

BackupReading refused(BackupProblem problem)
{
    BackupReading reading;
    reading.problem = problem;
    reading.message = BackupFormat::problemText(problem);
    return reading;
}

std::optional<QString> stringField(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// QByteArray::fromHex skips what is not a digit, so a damaged hex text is refused here first.
std::optional<QByteArray> pageFromHex(const QString& hex)
{
    // Two hex digits per page byte: a page of N bytes needs exactly 2N characters, no more, no
    // fewer.
    if (hex.size() != 2 * SettingsBlock::Size)
        return std::nullopt;
    for (const QChar c : hex) {
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return std::nullopt;
    }
    return QByteArray::fromHex(hex.toLatin1());
}

bool settingsMatchPage(const QJsonValue& value, const BackupRecord& record)
{
    if (!value.isArray())
        return false;
    const QJsonArray settings = value.toArray();
    const QStringList names = SettingsBlock::settingNames();
    // Count, order and names must all match settingNames(); an entry whose "on" is not a bool, or
    // differs from the page's bit at k, is a contradiction.
    if (settings.size() != names.size())
        return false;
    for (int k = 0; k < names.size(); ++k) {
        const QJsonObject setting = settings.at(k).toObject();
        if (setting.value(NameKey).toString() != names[k] || !setting.value(OnKey).isBool()
            || setting.value(OnKey).toBool() != record.settingOn(k))
            return false;
    }
    return true;
}

bool carMatchesPage(const QJsonValue& value, BackupRecord& record)
{
    const QJsonObject car = value.toObject();
    const QJsonValue number = car.value(NumberKey);
    // A non-object car becomes an empty object, so its missing number fails the check as well.
    if (!value.isObject() || !number.isDouble() || !car.value(NameKey).isString())
        return false;
    // The page does not carry the name, so it is taken from the file; it is set even when the
    // number then disagrees, but decode() refuses that record.
    record.carName = car.value(NameKey).toString();
    // Compared as a double: 12 in the file matches car number 12, while 12.5 matches none.
    return number.toDouble() == double(record.carNumber());
}

} // namespace

QString BackupFormat::formatName() { return QStringLiteral("tarsvind-settings-backup"); }

QByteArray BackupFormat::encode(const BackupRecord& record)
{
    QJsonArray settings;
    const QStringList names = SettingsBlock::settingNames();
    for (int k = 0; k < names.size(); ++k)
        settings.append(QJsonObject { { NameKey, names[k] }, { OnKey, record.settingOn(k) } });
    // The time keeps its offset from UTC, so the file says when the page was read wherever
    // it is opened later.
    const QDateTime time = record.time.toOffsetFromUtc(record.time.offsetFromUtc());
    const QJsonObject object {
        { FormatKey, formatName() },
        { VersionKey, Version },
        { IdentifierKey, record.identifier },
        { SerialKey, record.serial },
        { FirmwareKey, record.firmwareVersion },
        { TimeKey, time.toString(Qt::ISODateWithMs) },
        { CarKey, QJsonObject { { NumberKey, record.carNumber() }, { NameKey, record.carName } } },
        { SettingsKey, settings },
        { PageKey, QString::fromLatin1(record.page.toHex()) },
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

BackupReading BackupFormat::decode(const QByteArray& bytes)
{
    // Checked before parsing, so an oversized input is never parsed.
    if (bytes.size() > MaxSize)
        return refused(BackupProblem::NotABackup);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // A backup cut short is still recognisably one of ours: say it is damaged.
        const bool ours = bytes.contains(formatName().toUtf8());
        return refused(ours ? BackupProblem::Damaged : BackupProblem::NotABackup);
    }
    const QJsonObject object = document.object();
    // A missing or non-string format reads as an empty string and so counts as foreign.
    if (object.value(FormatKey).toString() != formatName())
        return refused(BackupProblem::NotABackup);
    const QJsonValue version = object.value(VersionKey);
    // With Version 1, a version of 0, a negative one or "1" as a string gives Damaged, and 2 or
    // 1.5 gives NewerFormat.
    if (!version.isDouble() || version.toDouble() < 1)
        return refused(BackupProblem::Damaged);
    if (version.toDouble() > Version)
        return refused(BackupProblem::NewerFormat);

    BackupReading reading;
    BackupRecord& record = reading.record;
    const auto identifier = stringField(object, IdentifierKey);
    const auto serial = stringField(object, SerialKey);
    const auto firmware = stringField(object, FirmwareKey);
    const auto time = stringField(object, TimeKey);
    const auto hex = stringField(object, PageKey);
    const auto page = hex ? pageFromHex(*hex) : std::nullopt;
    // Serial and firmware may be present but empty; the identifier may not.
    if (!identifier || identifier->isEmpty() || !serial || !firmware || !time || !page)
        return refused(BackupProblem::Damaged);
    record.identifier = *identifier;
    record.serial = *serial;
    record.firmwareVersion = *firmware;
    record.time = QDateTime::fromString(*time, Qt::ISODateWithMs);
    record.page = *page;
    // An unparsable time gives an invalid QDateTime and is refused here.
    if (!record.time.isValid())
        return refused(BackupProblem::Damaged);
    // A page failing its own check cannot serve as the authority, so PageDamaged comes before
    // Contradicts.
    if (!SettingsBlock::isIntact(record.page))
        return refused(BackupProblem::PageDamaged);
    if (!carMatchesPage(object.value(CarKey), record)
        || !settingsMatchPage(object.value(SettingsKey), record))
        return refused(BackupProblem::Contradicts);
    return reading;
}

QString BackupFormat::problemText(BackupProblem problem)
{
    switch (problem) {
    case BackupProblem::None:
        // None has no text, so no message is shown.
        return QString();
    case BackupProblem::CannotOpen:
        return QCoreApplication::translate(
            "BackupFormat", "Невозможно открыть файл резервной копии");
    case BackupProblem::NotABackup:
        return QCoreApplication::translate(
            "BackupFormat", "Файл не является резервной копией настроек");
    case BackupProblem::NewerFormat:
        return QCoreApplication::translate(
            "BackupFormat", "Резервная копия создана более новой версией программы");
    case BackupProblem::Damaged:
        return QCoreApplication::translate(
            "BackupFormat", "Файл резервной копии поврежден или неполон");
    case BackupProblem::PageDamaged:
        return QCoreApplication::translate("BackupFormat",
            "Страница настроек в резервной копии повреждена: контрольная сумма "
            "не совпадает");
    case BackupProblem::Contradicts:
        return QCoreApplication::translate("BackupFormat",
            "Автомобиль или настройки в резервной копии не совпадают с её "
            "страницей настроек");
    case BackupProblem::CannotWrite:
        return QCoreApplication::translate("BackupFormat", "Невозможно сохранить резервную копию");
    }
    // Reached only for a value outside the enum.
    return QString();
}
