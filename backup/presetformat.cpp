/*
 * Turns a Preset into an indented JSON object and back, and reads and writes such files through
 * DataFile and DurableFile. decode accepts only an exact preset. It checks the size, the JSON, the
 * format name, the version, the name, the car and the settings list in that order. Each refusal
 * comes back as a Reading whose message says why.
 */
#include "presetformat.h"

#include "datafile.h"
#include "durablefile.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString FormatKey = QStringLiteral("format");
const QString VersionKey = QStringLiteral("version");
const QString NameKey = QStringLiteral("name");
const QString TimeKey = QStringLiteral("time");
const QString IdentifierKey = QStringLiteral("identifier");
const QString CarKey = QStringLiteral("car");
const QString NumberKey = QStringLiteral("number");
const QString SettingsKey = QStringLiteral("settings");
const QString OnKey = QStringLiteral("on");

// This builds a failed Reading. A non-empty message is what makes ok() false, and opened stays
// true unless the caller clears it.
PresetFormat::Reading refused(const QString& message)
{
    PresetFormat::Reading reading;
    reading.message = message;
    return reading;
}

QString damaged()
{
    return QCoreApplication::translate("PresetFormat", "Файл шаблона повреждён или неполон");
}

bool readSettings(const QJsonValue& value, QList<bool>& settings)
{
    const QJsonArray array = value.toArray();
    const QStringList names = SettingsBlock::settingNames();
    // Length and order must match SettingsBlock's list exactly. A file with one entry fewer, or
    // with two entries swapped, is refused rather than having its settings shifted onto the wrong
    // slots.
    if (!value.isArray() || array.size() != names.size())
        return false;
    for (int k = 0; k < names.size(); ++k) {
        const QJsonObject setting = array.at(k).toObject();
        if (setting.value(NameKey).toString() != names[k] || !setting.value(OnKey).isBool())
            return false;
        settings << setting.value(OnKey).toBool();
    }
    return true;
}

bool readCar(const QJsonValue& value, Preset& preset)
{
    const QJsonObject car = value.toObject();
    // The default of -1 makes a missing or non-numeric number fail the range test below.
    const double number = car.value(NumberKey).toDouble(-1);
    // The number must be a whole value from 0 to 9999, so it fits quint16. For example, 101
    // passes, 101.5 fails the whole-number test, and 10000 fails the range.
    if (!value.isObject() || !car.value(NameKey).isString() || number < 0 || number > 9999
        || number != double(int(number)))
        return false;
    preset.carNumber = quint16(number);
    preset.carName = car.value(NameKey).toString();
    return true;
}

} // namespace

QString PresetFormat::formatName() { return QStringLiteral("tarsvind-settings-preset"); }

QByteArray PresetFormat::encode(const Preset& preset)
{
    QJsonArray settings;
    const QStringList names = SettingsBlock::settingNames();
    for (int k = 0; k < names.size(); ++k)
        settings.append(QJsonObject { { NameKey, names[k] }, { OnKey, preset.settings.value(k) } });
    const QDateTime time = preset.time.toOffsetFromUtc(preset.time.offsetFromUtc());
    const QJsonObject object {
        { FormatKey, formatName() },
        { VersionKey, Version },
        { NameKey, preset.name },
        { TimeKey, time.toString(Qt::ISODateWithMs) },
        { IdentifierKey, preset.identifier },
        { CarKey, QJsonObject { { NumberKey, preset.carNumber }, { NameKey, preset.carName } } },
        { SettingsKey, settings },
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

PresetFormat::Reading PresetFormat::decode(const QByteArray& bytes)
{
    const QString notPreset
        = QCoreApplication::translate("PresetFormat", "Файл не является шаблоном настроек");
    if (bytes.size() > MaxSize)
        return refused(notPreset);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Unparsable bytes that still contain the format name look like a cut-off preset and get the
    // damaged message. Any other unparsable bytes are called not a preset.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refused(bytes.contains(formatName().toUtf8()) ? damaged() : notPreset);
    const QJsonObject object = document.object();
    // The format is checked before the version, so JSON of another kind is reported as not a
    // preset rather than as damaged.
    if (object.value(FormatKey).toString() != formatName())
        return refused(notPreset);
    const QJsonValue version = object.value(VersionKey);
    // A missing, non-numeric or below-1 version counts as damage. A version above Version gets its
    // own message, so a file from a newer program is not called broken.
    if (!version.isDouble() || version.toDouble() < 1)
        return refused(damaged());
    if (version.toDouble() > Version)
        return refused(QCoreApplication::translate(
            "PresetFormat", "Шаблон создан более новой версией программы"));
    Reading reading;
    Preset& preset = reading.preset;
    // The name, identifier and time are taken as they are. An unparsable time leaves an invalid
    // QDateTime rather than a refusal.
    preset.name = object.value(NameKey).toString();
    preset.identifier = object.value(IdentifierKey).toString();
    preset.time = QDateTime::fromString(object.value(TimeKey).toString(), Qt::ISODateWithMs);
    if (!nameProblem(preset.name).isEmpty() || !readCar(object.value(CarKey), preset)
        || !readSettings(object.value(SettingsKey), preset.settings))
        return refused(damaged());
    return reading;
}

PresetFormat::Reading PresetFormat::read(const QString& path)
{
    // Not blocking and only a regular file: a shared folder may hold anything under a name.
    const DataFile::Reading file = DataFile::read(path, MaxSize);
    if (!file.ok()) {
        Reading reading
            = refused(QCoreApplication::translate("PresetFormat", "Невозможно открыть файл шаблона")
                + QStringLiteral(": ") + file.reason);
        // opened is true only for an oversized file, so callers file it with the refused files
        // rather than the unreadable ones.
        reading.opened = file.problem == DataFile::Problem::TooLarge;
        return reading;
    }
    return decode(file.bytes);
}

DurableFile::Created PresetFormat::create(const Preset& preset, const QString& path, QString* error)
{
    QString reason;
    const DurableFile::Created created = DurableFile::create(path, encode(preset), &reason);
    // Only Failed fills error. Taken comes back without a message, leaving the caller to try
    // another name.
    if (created == DurableFile::Created::Failed && error)
        *error = QCoreApplication::translate("PresetFormat", "Невозможно сохранить шаблон")
            + QStringLiteral(": ") + reason;
    return created;
}

bool PresetFormat::write(const Preset& preset, const QString& path, QString* error)
{
    QString reason;
    if (DurableFile::write(path, encode(preset), &reason))
        return true;
    if (error)
        *error = QCoreApplication::translate("PresetFormat", "Невозможно сохранить шаблон")
            + QStringLiteral(": ") + reason;
    return false;
}

QString PresetFormat::nameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QCoreApplication::translate("PresetFormat", "Название шаблона пустое");
    if (name.size() > MaxNameLength)
        return QCoreApplication::translate("PresetFormat", "Название шаблона длиннее %1 знаков")
            .arg(MaxNameLength);
    for (const QChar c : name) {
        // Line breaks are tested before the control category, so a newline, itself a control
        // character, gets the line-break message rather than the general one.
        if (QStringView(u"\n\r\v\f\u0085").contains(c) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return QCoreApplication::translate(
                "PresetFormat", "В названии шаблона не может быть перевода строки");
        // A tab or another control character: no line break, but no more readable in a list.
        if (c.category() == QChar::Other_Control)
            return QCoreApplication::translate("PresetFormat",
                "В названии шаблона не может быть табуляции и других управляющих знаков");
    }
    return QString();
}
