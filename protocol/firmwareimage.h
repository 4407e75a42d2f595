#pragma once

#include "firmwaresection.h"

#include <QList>
#include <QtGlobal>

// A parsed firmware file: its sections in file order.
struct FirmwareImage {
    quint32 fileSize = 0;
    QList<FirmwareSection> sections;
    quint32 totalRecords = 0; // the firmware write measures its progress against it
    quint32 fileCrc = 0; // the trailer as read; the file's CRC is checked before parsing
};
