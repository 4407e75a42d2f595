#pragma once

#include "firmwareimage.h"
#include "modulestate.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

// The car database a firmware file brings: its records laid out in the outer flash as the write
// puts them, and read back as the module's database is read. Every write erases the outer flash
// first, so this is the whole database the module holds after the write: empty for a file that
// brings none.
class FirmwareCarDatabase {
public:
    // The outer flash is never larger than this; records beyond it are not the database's.
    static constexpr quint32 MaxOuterFlash = 0x400000;

    // Each car's functions, by car number.
    static QHash<quint16, CarOffer> offersOf(const FirmwareImage& image);
};
