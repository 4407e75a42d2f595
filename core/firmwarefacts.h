#pragma once

#include "firmwareimageparser.h"
#include "firmwaresignature.h"
#include "firmwareversion.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// What a firmware file is, read from it once: whether it can be written at all (read, CRC-32
// trailer, structure), and if so for which device, which version, and what it puts where. The
// library, the offline check and the write's own questions all go by it.
struct FirmwareFacts {
    enum class Problem {
        None,
        Unreadable, // not there, not a file, or refused by the system
        TooLarge, // far beyond any firmware, so not read
        BadCrc, // its trailer does not match its bytes
        Malformed, // cut short, or its counts do not fit its size
    };
    struct Section {
        quint8 area = 0;
        quint32 records = 0;
    };

    // The area the erase before every write clears, where the module keeps its car database.
    static constexpr quint8 CarDatabaseArea = 2;
    static constexpr qint64 MaxFileSize = FirmwareImageParser::MaxFileSize;

    QString path; // absolute
    Problem problem = Problem::Unreadable;
    QString reason; // the system's words for an unreadable file
    qint64 size = 0;
    bool crcValid = false;
    bool parsed = false; // the structure holds; the fields below are known
    QString identifier; // of the first section, which speaks for the file
    FirmwareVersion version;
    QList<Section> sections;
    quint32 blocks = 0; // records in all sections, one block each on the wire
    quint32 crc = 0; // the trailer as it is
    QByteArray sha256; // hex digits of the whole file: its content, whatever its name
    // Who signed these bytes (FILE.minisig beside the file) and whether the bench's policy lets
    // them be written; judged by CheckedFirmware and the library, never by ofBytes() alone.
    FirmwareSignature signature;

    // Only a file without any problem may be written or kept.
    bool usable() const { return problem == Problem::None; }
    // Usable, and its signature as the policy wants it: what may be offered for writing.
    bool writable() const { return usable() && signature.writable(); }
    bool carDatabase() const;

    // The file read once (see FirmwareFile); `bytes`, when given, receives what was read.
    // `read`, when given, is called with the bytes as soon as they are read, before they are
    // checked: work of the caller's own on them can run beside the checks.
    static FirmwareFacts of(const QString& path, QByteArray* bytes = nullptr,
        const std::function<void(const QByteArray&)>& read = {});
    // The same of bytes already read (`path` is only recorded). The CRC-32 is checked first;
    // the structure is then walked through its section headers only, so that describing a file,
    // even a damaged one, never builds its records.
    static FirmwareFacts ofBytes(const QByteArray& bytes, const QString& path = QString());
};
