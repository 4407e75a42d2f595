#pragma once

#include "backupreading.h"
#include "backuprecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The backups of every module, one folder per identifier and serial number under the user's
// data folder, one file per backup named by the UTC time it was read:
// <root>/<identifier>-<serial>/<yyyyMMdd-HHmmss>-<machine tag>[-n].json, n from 2 when a second
// backup falls in the same second; names without the tag, of earlier versions, still list.
class BackupStore {
public:
    struct Entry {
        QString path;
        QDateTime time; // from the file name, UTC
        int sequence = 1; // the -n of the name; 1 without one
        QString machine; // the tag of the machine that wrote it; empty in older names
    };
    enum class Outcome { Stored, Unchanged, Failed };
    struct Stored {
        Outcome outcome = Outcome::Failed;
        QString path; // the new backup, or the newest one when nothing needed storing
        QString message; // why it failed
    };

    explicit BackupStore(const QString& root = defaultRoot());
    // <DataFolder>/backups
    static QString defaultRoot();
    QString root() const { return rootPath; }

    // The identifier and serial number come from the module, so only letters, digits, '-' and
    // '_' are kept; anything else becomes '_' and a short hash of the original is added, so two
    // modules never share a folder by accident.
    static QString folderName(const QString& identifier, const QString& serial);
    QString folderFor(const QString& identifier, const QString& serial) const;

    // Newest first; names dated later than now (a clock ahead, a name made by hand) after all the
    // others. Files whose names are not backup names are left out; the content is not read, so a
    // damaged backup is listed and refused only when it is opened.
    QList<Entry> list(const QString& identifier, const QString& serial) const;
    // The entry a backup's file name makes; nothing for a name that is no backup name.
    static std::optional<Entry> entryOf(const QString& path);
    std::optional<Entry> newest(const QString& identifier, const QString& serial) const;

    // Keeps the record, unless the module's newest backup holds the same page.
    Stored store(const BackupRecord& record) const;

private:
    static QString nameFor(const QString& folder, const QDateTime& time, int sequence);

    QString rootPath;
};
