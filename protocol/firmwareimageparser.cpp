#include "firmwareimageparser.h"

#include "protocolcodes.h"

#include <QFile>
#include <QIODevice>

namespace {

// Reads the stream a byte at a time and keeps count, so that the parser knows at every step how
// many bytes the file still holds.
class ByteReader {
public:
    ByteReader(QDataStream& stream, quint64 available)
        : stream(stream)
        , available(available)
    {
    }

    quint64 left() const { return available; }
    quint64 position() const { return consumed; }

    quint8 u8()
    {
        quint8 value = 0;
        stream >> value;
        --available;
        ++consumed;
        return value;
    }

    quint32 le(int width)
    {
        quint32 value = 0;
        for (int i = 0; i < width; ++i)
            value |= quint32(u8()) << (8 * i);
        return value;
    }

    void skip(quint64 count)
    {
        stream.skipRawData(int(count));
        available -= count;
        consumed += count;
    }

    QByteArray bytes(quint32 count)
    {
        QByteArray out(qsizetype(count), Qt::Uninitialized);
        for (quint32 i = 0; i < count; ++i)
            out[qsizetype(i)] = char(u8());
        return out;
    }

private:
    QDataStream& stream;
    quint64 available;
    quint64 consumed = 0;
};

quint64 bytesThere(QDataStream& stream)
{
    QIODevice* device = stream.device();
    if (!device)
        return 0;
    if (device->isSequential())
        return quint64(device->bytesAvailable());
    return quint64(qMax<qint64>(device->size() - device->pos(), 0));
}

// The section header; false when the file cannot hold it or its records, or when they would
// take the image past MaxRecords.
bool readSection(ByteReader& reader, FirmwareSection& section, quint32 recordsBefore,
    FirmwareImageParser::Depth depth)
{
    using Parser = FirmwareImageParser;
    if (reader.left() < Parser::SectionHeaderSize + Parser::TrailerSize)
        return false;
    section.area = reader.u8();
    section.devID = reader.le(4);
    section.auxByte = reader.u8();
    section.revisionMajor = reader.u8();
    section.revisionMinor = reader.u8();
    section.revision = reader.le(4);
    section.recordSize = reader.le(4);
    section.recordCount = reader.le(4);
    if (section.recordSize < Parser::MinRecordSize || section.recordSize > Parser::MaxRecordSize)
        return false;
    const quint64 recordBytes = quint64(section.recordCount) * section.recordSize;
    if (recordBytes + Parser::TrailerSize > reader.left())
        return false;
    if (quint64(recordsBefore) + section.recordCount > Parser::MaxRecords)
        return false;
    if (depth == Parser::Depth::Headers) {
        reader.skip(recordBytes);
        return true;
    }

    section.records.reserve(qsizetype(section.recordCount));
    const quint32 dataSize = section.recordSize - Parser::MinRecordSize;
    for (quint32 i = 0; i < section.recordCount; ++i) {
        FirmwareRecord record;
        record.address = reader.le(4);
        record.data = reader.bytes(dataSize);
        record.blockCheck = quint16(reader.le(2));
        section.records.append(record);
    }
    return true;
}

} // namespace

bool FirmwareImageParser::parse(QDataStream& stream, FirmwareImage& image, Depth depth)
{
    image = FirmwareImage();
    ByteReader reader(stream, bytesThere(stream));
    if (reader.left() < MinFileSize)
        return false;
    FirmwareImage parsed;
    parsed.fileSize = reader.le(4);
    if (parsed.fileSize < MinFileSize)
        return false;
    // Sections follow each other up to the trailer; the test is made only between sections.
    while (reader.position() < parsed.fileSize - TrailerSize) {
        // Even a section without records costs a write bracket: no more of them than of records.
        if (quint32(parsed.sections.size()) >= MaxRecords)
            return false;
        FirmwareSection section;
        if (!readSection(reader, section, parsed.totalRecords, depth))
            return false;
        parsed.totalRecords += section.recordCount;
        parsed.sections.append(section);
    }
    if (parsed.sections.isEmpty())
        return false;
    parsed.fileCrc = reader.le(4);
    image = parsed;
    return true;
}

bool FirmwareImageParser::parse(const QByteArray& bytes, FirmwareImage& image, Depth depth)
{
    QDataStream stream(bytes);
    return parse(stream, image, depth);
}

bool FirmwareImageParser::parseFile(const QString& fileName, FirmwareImage& image)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        image = FirmwareImage();
        return false;
    }
    QDataStream stream(&file);
    return parse(stream, image);
}

Result FirmwareImageParser::load(const QString& fileName, FirmwareImage& image)
{
    Result report;
    if (!parseFile(fileName, image)) {
        report.error = ErrFileOpen;
        report.cmd = CmdRead;
        return report;
    }
    return FirmwareImageParser::report(image);
}

Result FirmwareImageParser::report(const FirmwareImage& image)
{
    Result report;
    if (image.sections.isEmpty()) {
        report.error = ErrFileOpen;
        report.cmd = CmdRead;
        return report;
    }
    const FirmwareSection& first = image.sections.first();
    report.cmd = DoneFirmwareLoaded;
    report.data[0] = first.revisionMajor;
    report.data[1] = first.revisionMinor;
    for (int i = 0; i < 4; ++i) {
        report.data[2 + i] = quint8(first.revision >> (8 * i));
        report.data[6 + i] = quint8(first.devID >> (8 * i));
    }
    report.data[10] = first.auxByte;
    return report;
}
