#pragma once

#include "backupreading.h"
#include "backuprecord.h"

#include <QString>

// Backup files on disk. A write goes to a temporary file that gets the target's name only when
// it is complete, so a crash leaves the old file or the new one, never half of one.
class BackupFile {
public:
    static BackupReading read(const QString& path);
    // The folder is made when it is missing. Refuses a record the reader would refuse (no
    // identifier or time: Damaged; a page whose block check fails: PageDamaged); returns
    // CannotWrite with the system's reason in the message, or None.
    static BackupReading write(const BackupRecord& record, const QString& path);
    // As write(), but never over a file: `taken` true (and CannotWrite) when the name is in use,
    // by another program or bench that took it meanwhile.
    static BackupReading create(const BackupRecord& record, const QString& path, bool& taken);

private:
    static BackupReading put(
        const BackupRecord& record, const QString& path, bool fresh, bool* taken);
};
