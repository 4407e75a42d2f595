/*
 * Describes a firmware file from one read. of() reads it through FirmwareFile and turns each read
 * problem into a reason or TooLarge. It then hands the bytes to ofBytes(), which hashes them,
 * checks the CRC-32 trailer and walks only the section headers. The first section gives the
 * identifier and version.
 */
#include "firmwarefacts.h"

#include "crccalculator.h"
#include "deviceinfo.h"
#include "filename.h"
#include "firmwarefile.h"
#include "firmwareimage.h"
#include "firmwareimageparser.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>

bool FirmwareFacts::carDatabase() const
{
    // False for an unparsed file, whose section list stays empty.
    return std::any_of(sections.begin(), sections.end(),
        [](const Section& section) { return section.area == CarDatabaseArea; });
}

FirmwareFacts FirmwareFacts::of(
    const QString& path, QByteArray* bytes, const std::function<void(const QByteArray&)>& read)
{
    FirmwareFacts facts;
    facts.path = FileName::absolute(path);
    FirmwareFile file = FirmwareFile::read(path);
    switch (file.problem) {
    case FirmwareFile::Problem::None:
        break;
    case FirmwareFile::Problem::Missing:
        // Missing and NotAFile leave problem at its default, Unreadable, and give only a
        // translated reason.
        facts.reason = QCoreApplication::translate("FirmwareFacts", "файла нет");
        return facts;
    case FirmwareFile::Problem::NotAFile:
        facts.reason = QCoreApplication::translate("FirmwareFacts", "это не файл");
        return facts;
    case FirmwareFile::Problem::Unreadable:
        facts.reason = file.reason;
        return facts;
    case FirmwareFile::Problem::TooLarge:
        facts.problem = Problem::TooLarge;
        facts.size = file.size;
        return facts;
    }
    if (read)
        read(file.bytes);
    // ofBytes() builds fresh facts, so the absolute path is handed in to survive the replacement.
    facts = ofBytes(file.bytes, facts.path);
    // Moved only after ofBytes() has read the bytes; moving them earlier would leave it an empty
    // array.
    if (bytes)
        *bytes = std::move(file.bytes);
    return facts;
}

FirmwareFacts FirmwareFacts::ofBytes(const QByteArray& bytes, const QString& path)
{
    FirmwareFacts facts;
    facts.path = path;
    facts.size = bytes.size();
    facts.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    if (bytes.size() >= 4)
        facts.crc = qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - 4);
    CRCCalculator calculator;
    facts.crcValid
        = bytes.size() > 3 && calculator.checkBlock32(bytes.constData(), quint32(bytes.size()));

    FirmwareImage image;
    facts.parsed = FirmwareImageParser::parse(bytes, image, FirmwareImageParser::Depth::Headers);
    if (facts.parsed) {
        const FirmwareSection& first = image.sections.first();
        // Laid out like a load report's data that DeviceInfo::identifier() reads: major and minor
        // at bytes 0 and 1, devID little-endian at bytes 6 to 9, the rest zero. For example, devID
        // 0x01020304 fills bytes 6 to 9 with 04 03 02 01.
        quint8 identity[10] = { first.revisionMajor, first.revisionMinor };
        for (int i = 0; i < 4; ++i)
            identity[6 + i] = quint8(first.devID >> (8 * i));
        facts.identifier = DeviceInfo::identifier(identity);
        facts.version
            = FirmwareVersion { first.revisionMajor, first.revisionMinor, first.revision };
        for (const FirmwareSection& section : std::as_const(image.sections))
            facts.sections << Section { section.area, section.recordCount };
        facts.blocks = image.totalRecords;
    }
    // Malformed outranks BadCrc: a file that fails both checks reports Malformed.
    facts.problem = !facts.parsed ? Problem::Malformed
        : !facts.crcValid         ? Problem::BadCrc
                                  : Problem::None;
    return facts;
}
