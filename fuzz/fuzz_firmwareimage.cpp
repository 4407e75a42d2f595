// The firmware file parser against arbitrary files: never reads past the data, never allocates
// from a count it has not checked, and a file it accepts is consistent.
#include "firmwareimageparser.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    FirmwareImage image;
    if (!FirmwareImageParser::parse(stream, image))
        return 0;
    quint32 records = 0;
    for (const FirmwareSection& section : image.sections) {
        if (section.recordSize < 6 || section.recordSize > 1030
            || quint32(section.records.size()) != section.recordCount)
            std::abort();
        for (const FirmwareRecord& record : section.records) {
            if (quint32(record.data.size()) != section.recordSize - 6)
                std::abort();
        }
        records += section.recordCount;
    }
    if (image.sections.isEmpty() || records != image.totalRecords || image.fileSize > size)
        std::abort();
    return 0;
}
