#pragma once

#include "firmwarerecord.h"

#include <QList>
#include <QtGlobal>

// A run of records for one memory area, with the identity of the firmware it belongs to.
struct FirmwareSection {
    quint8 area = 0;
    quint32 devID = 0; // the four identifier bytes in file order, as a little-endian number
    quint8 auxByte = 0;
    quint8 revisionMajor = 0;
    quint8 revisionMinor = 0;
    quint32 revision = 0;
    quint32 recordSize = 0;
    quint32 recordCount = 0;
    QList<FirmwareRecord> records;
};
