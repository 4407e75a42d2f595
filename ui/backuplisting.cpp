/*
 * Builds the texts of the restore list from backup files. rows() reads every backup of one module
 * once and gathers car names from those that carry one. It then makes one map per backup,
 * comparing each with the next, older one. contents() reads a single file and lists its firmware,
 * car and each setting. An unreadable file gives empty "car", "firmware" and "settings" in its
 * row, or the reader's message from contents().
 */
#include "backuplisting.h"

#include "backupfile.h"
#include "backupstore.h"
#include "settingsblock.h"
#include "sessiontexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariantMap>

namespace {

// A backup made while the module had no car database (right after a firmware write) names no
// car: another backup of the module may, or the row says the name is unknown.
QString carText(const BackupRecord& record, const QHash<quint16, QString>& knownNames)
{
    const quint16 car = record.carNumber();
    // The backup's own name wins; otherwise the name from another backup of the module with the
    // same car number, the one read last when they differ.
    QString name = record.carName.isEmpty() ? knownNames.value(car) : record.carName;
    if (name.isEmpty())
        name = QCoreApplication::translate("BackupListing", "(название неизвестно)");
    // Two spaces separate number and name: car 12 named nowhere gives "12  (название неизвестно)".
    return QString::number(car) + QStringLiteral("  ") + name;
}

// What sets a backup apart from others of the same car and firmware: its settings, counted,
// and which of them it has otherwise than the backup made before it.
QString settingsText(const BackupRecord& record, const BackupReading* older)
{
    const QList<bool> settings = record.settings();
    const QString count = QCoreApplication::translate("BackupListing", "вкл. %1 из %2")
                              .arg(settings.count(true))
                              .arg(settings.size());
    // The oldest backup, or one whose predecessor cannot be read, gets only its count.
    if (!older || !older->ok())
        return count;
    const QList<bool> before = older->record.settings();
    QStringList changed;
    // Only positions both lists have are compared, and they are shown from 1: differences at
    // indexes 0 and 3 give "1, 4".
    for (int k = 0; k < settings.size() && k < before.size(); ++k) {
        if (settings[k] != before[k])
            changed << QString::number(k + 1);
    }
    const QString difference = changed.isEmpty()
        ? QCoreApplication::translate("BackupListing", "как в копии перед ней")
        : QCoreApplication::translate("BackupListing", "иначе, чем в копии перед ней: %1")
              .arg(changed.join(QStringLiteral(", ")));
    return count + QStringLiteral(" · ") + difference;
}

} // namespace

QVariantList BackupListing::rows(
    const BackupStore& store, const QString& identifier, const QString& serial)
{
    QVariantList rows;
    // With neither an identifier nor a serial there is no module to list, and the store is not
    // asked.
    if (identifier.isEmpty() && serial.isEmpty())
        return rows;
    const QList<BackupStore::Entry> entries = store.list(identifier, serial);
    QList<BackupReading> readings;
    QHash<quint16, QString> knownNames;
    // A first pass over all files, so a name found in any backup, older or newer, is known before
    // any row is built.
    for (const BackupStore::Entry& entry : entries) {
        readings << BackupFile::read(entry.path);
        const BackupRecord& record = readings.last().record;
        if (readings.last().ok() && !record.carName.isEmpty())
            knownNames.insert(record.carNumber(), record.carName);
    }
    for (int k = 0; k < entries.size(); ++k) {
        const BackupStore::Entry& entry = entries[k];
        const BackupReading& reading = readings[k];
        QVariantMap row;
        row.insert(QStringLiteral("path"), entry.path);
        row.insert(QStringLiteral("time"), timeText(entry.time));
        const bool readable = reading.ok();
        // The car text is built only for a readable file; an unreadable one keeps its path and
        // time only.
        row.insert(QStringLiteral("car"), readable ? carText(reading.record, knownNames) : QString());
        row.insert(QStringLiteral("firmware"),
            readable && !reading.record.firmwareVersion.isEmpty()
                ? QCoreApplication::translate("BackupListing", "прошивка %1")
                      .arg(reading.record.firmwareVersion)
                : QString());
        // The list is newest first: the backup made before this one is the next row.
        const BackupReading* older = k + 1 < readings.size() ? &readings[k + 1] : nullptr;
        row.insert(
            QStringLiteral("settings"), readable ? settingsText(reading.record, older) : QString());
        rows.append(row);
    }
    return rows;
}

QString BackupListing::timeText(const QDateTime& time)
{
    return SessionTexts::timeText(time);
}

QString BackupListing::contents(const QString& path)
{
    const BackupReading reading = BackupFile::read(path);
    if (!reading.ok())
        return reading.message;
    const BackupRecord& record = reading.record;
    QStringList lines;
    lines << QCoreApplication::translate("BackupListing", "Прошивка: %1")
                 .arg(record.firmwareVersion.isEmpty() ? QStringLiteral("-")
                                                       : record.firmwareVersion);
    lines << QCoreApplication::translate("BackupListing", "Автомобиль: %1")
                 .arg(carText(record, {}));
    const QStringList titles = SettingsBlock::settingTitles();
    // Each setting is read from the page bytes by index; titles.value(k) gives an empty title when
    // there are fewer titles than settings.
    const auto* page = reinterpret_cast<const quint8*>(record.page.constData());
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        lines << QStringLiteral("%1. %2: %3")
                     .arg(k + 1)
                     .arg(titles.value(k),
                         SettingsBlock::isOn(page, k)
                             ? QCoreApplication::translate("BackupListing", "вкл")
                             : QCoreApplication::translate("BackupListing", "выкл"));
    }
    return lines.join(QLatin1Char('\n'));
}
