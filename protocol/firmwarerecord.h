#pragma once

#include <QByteArray>
#include <QtGlobal>

// One block of a firmware file: where it goes, its bytes, and the check value the module gets
// with it unchanged.
struct FirmwareRecord {
    quint32 address = 0;
    QByteArray data; // recordSize - 6 bytes, at most one block
    quint16 blockCheck = 0;
};
