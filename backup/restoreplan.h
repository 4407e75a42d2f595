#pragma once

#include "backuprecord.h"

#include <QByteArray>
#include <QString>

// Putting a backup back: its car and fourteen settings go onto the page the module holds now,
// never the old page itself, whose other bytes may belong to another firmware version.
class RestorePlan {
public:
    enum class Identity {
        Same,
        OtherSerial, // the same kind of module, another unit: ask first
        OtherIdentifier, // another device: refused
    };

    static Identity check(
        const BackupRecord& backup, const QString& identifier, const QString& serial);

    // The current page with the backup's car number and settings and a renewed block check;
    // empty when the current page is not a whole page with a valid block check, since its
    // other bytes could then not be trusted to be written back.
    static QByteArray apply(const BackupRecord& backup, const QByteArray& currentPage);

    // Whether the page holds another car or another state of any of the fourteen settings
    // than the backup: what decides the offer to restore after a firmware write.
    static bool differs(const BackupRecord& backup, const QByteArray& page);

    static QString otherDeviceText(); // the box's text for OtherIdentifier
    static QString otherDeviceHint();
    static QString otherSerialText(); // the question for OtherSerial
    static QString otherSerialHint(const QString& backupSerial, const QString& moduleSerial);
};
