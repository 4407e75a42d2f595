#pragma once

#include "backupreading.h"
#include "backuprecord.h"

#include <QByteArray>
#include <QString>

// The backup file: one JSON object, UTF-8, described in the README. The page travels as hex
// and is the authority; the car number and the named settings beside it are there for people
// and are checked against the page when the file is read, so an edited file is caught.
class BackupFormat {
public:
    static constexpr int Version = 1;
    // A backup is about 4 KB; anything far larger is not one, and is not parsed.
    static constexpr qint64 MaxSize = 64 * 1024;

    static QString formatName(); // "tarsvind-settings-backup"
    static QByteArray encode(const BackupRecord& record);
    static BackupReading decode(const QByteArray& bytes);

    static QString problemText(BackupProblem problem);
};
