#include "backuplisting.h"

#include "backupfile.h"
#include "backupstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariantMap>

namespace {

QString carText(const BackupRecord& record)
{
    const QString number = QString::number(record.carNumber());
    return record.carName.isEmpty() ? number : number + QStringLiteral("  ") + record.carName;
}

} // namespace

QVariantList BackupListing::rows(
    const BackupStore& store, const QString& identifier, const QString& serial)
{
    QVariantList rows;
    if (identifier.isEmpty() && serial.isEmpty())
        return rows;
    const QList<BackupStore::Entry> entries = store.list(identifier, serial);
    for (const BackupStore::Entry& entry : entries) {
        QVariantMap row;
        row.insert(QStringLiteral("path"), entry.path);
        row.insert(QStringLiteral("time"), timeText(entry.time));
        const BackupReading reading = BackupFile::read(entry.path);
        const bool readable = reading.ok();
        row.insert(QStringLiteral("car"), readable ? carText(reading.record) : QString());
        row.insert(QStringLiteral("firmware"),
            readable && !reading.record.firmwareVersion.isEmpty()
                ? QCoreApplication::translate("BackupListing", "прошивка %1")
                      .arg(reading.record.firmwareVersion)
                : QString());
        rows.append(row);
    }
    return rows;
}

QString BackupListing::timeText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy  HH:mm:ss"));
}
