#pragma once

#include "firmwareimage.h"
#include "result.h"

#include <QDataStream>
#include <QString>

// Reads firmware files: a u32 fileSize, sections back to back, a CRC-32 trailer. Every count in
// the file is checked against the bytes actually there before anything is read or allocated, so
// a damaged or hostile file is refused instead of read past its end.
class FirmwareImageParser {
public:
    static constexpr quint32 MinFileSize = 8; // fileSize and the trailer
    static constexpr quint32 SectionHeaderSize = 20;
    static constexpr quint32 MinRecordSize = 6; // address and block check, no data
    static constexpr quint32 MaxRecordSize = 1030; // one block of 1024 data bytes
    static constexpr quint32 TrailerSize = 4;

    // Fills `image` from scratch; false (and an empty image) when the file is refused: fileSize
    // below 8, a record size outside 6..1030, counts running past the end, or no section.
    static bool parse(QDataStream& stream, FirmwareImage& image);
    static bool parseFile(const QString& fileName, FirmwareImage& image);

    // The load report of a file: ErrFileOpen (with cmd CmdRead) for a file that cannot be
    // opened or is refused; else DoneFirmwareLoaded with the first section's revision and
    // device identifier in data[0..9], laid out as the module's information record, and its
    // aux byte in data[10].
    static Result load(const QString& fileName, FirmwareImage& image);
};
