#pragma once

#include <QString>
#include <QVariantList>

class BackupStore;
class QDateTime;

// What the restore list shows of one module's backups: one row per backup, newest first, each a
// map with "path", "time" (local date and time), "car" (number and name), "firmware" and
// "settings" (how many are on, and which differ from the backup before it). A file
// that cannot be read keeps its row with only its time: the controller refuses it, with its
// reason, when it is chosen.
class BackupListing {
public:
    static QVariantList rows(
        const BackupStore& store, const QString& identifier, const QString& serial);
    static QString timeText(const QDateTime& time);
    // What a backup holds, as its "contents" box shows it: when, the firmware, the car and each
    // of the fourteen settings; or the reader's reason when it cannot be read.
    static QString contents(const QString& path);
};
