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
    // No image is larger than the module's flash (the outer flash holds at most 4 MB): a file
    // twice that is refused by its size, before it is read, whatever it holds.
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;
    // Every record is written as one 1024-byte block: more than fill that much flash make no
    // image, whatever size their records claim.
    static constexpr quint32 MaxRecords = quint32(MaxFileSize / 1024);

    // What a parse keeps: the records themselves, or only the section headers (areas, counts,
    // identity), for a file that is only to be described.
    enum class Depth { Records, Headers };

    // Fills `image` from scratch; false (and an empty image) when the file is refused: fileSize
    // below 8, a record size outside 6..1030, counts running past the end, or no section.
    // Also refused: more than MaxRecords records or sections. With Depth::Headers the sections come
    // without their records, which are skipped unread.
    static bool parse(QDataStream& stream, FirmwareImage& image, Depth depth = Depth::Records);
    static bool parse(const QByteArray& bytes, FirmwareImage& image, Depth depth = Depth::Records);
    static bool parseFile(const QString& fileName, FirmwareImage& image);

    // The load report of a file: ErrFileOpen (with cmd CmdRead) for a file that cannot be
    // opened or is refused; else DoneFirmwareLoaded with the first section's revision and
    // device identifier in data[0..9], laid out as the module's information record, and its
    // aux byte in data[10].
    static Result load(const QString& fileName, FirmwareImage& image);
    // The load report of an image already parsed (DoneFirmwareLoaded), as load() gives it.
    static Result report(const FirmwareImage& image);
};
