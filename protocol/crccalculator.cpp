#include "crccalculator.h"

#include <QFile>

#include <array>

namespace {

// Both tables are computed by the compiler and never change, so instances in different threads
// can share them safely.
constexpr std::array<quint16, 256> makeCrc16Table()
{
    std::array<quint16, 256> table {};
    for (unsigned i = 0; i < 256; ++i) {
        quint16 value = quint16(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) ? quint16((value << 1) ^ 0x1021) : quint16(value << 1);
        table[i] = value;
    }
    return table;
}

constexpr std::array<quint32, 256> makeCrc32Table()
{
    std::array<quint32, 256> table {};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
        table[i] = value;
    }
    return table;
}

constexpr auto crc16Table = makeCrc16Table();
constexpr auto crc32Table = makeCrc32Table();

quint32 littleEndian32(const quint8* bytes)
{
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16
        | quint32(bytes[3]) << 24;
}

} // namespace

CRCCalculator::CRCCalculator(QObject* parent)
    : QObject(parent)
{
}

quint16 CRCCalculator::crc16(const quint8* data, quint32 length)
{
    crc16Value = 0xFFFF;
    for (quint32 i = 0; i < length; ++i)
        crc16Value = quint16((crc16Value << 8) ^ crc16Table[(crc16Value >> 8) ^ data[i]]);
    return crc16Value;
}

bool CRCCalculator::checkBlock16(const quint8* data, qint32 length)
{
    if (length < 2)
        return false;
    const quint16 stored = quint16(data[length - 2] | data[length - 1] << 8);
    return crc16(data, quint32(length - 2)) == stored;
}

quint32 CRCCalculator::crc32(const char* data, qint32 length)
{
    // Each byte enters the register as the word 0x000000bb: three zero bytes, then the byte.
    crc32Value = 0xFFFFFFFF;
    for (qint32 i = 0; i < length; ++i) {
        for (int zero = 0; zero < 3; ++zero)
            crc32Value = (crc32Value << 8) ^ crc32Table[crc32Value >> 24];
        crc32Value = (crc32Value << 8) ^ crc32Table[(crc32Value >> 24) ^ quint8(data[i])];
    }
    return crc32Value;
}

bool CRCCalculator::checkBlock32(const char* data, quint32 length)
{
    if (length <= 3)
        return false;
    const quint32 stored = littleEndian32(reinterpret_cast<const quint8*>(data) + length - 4);
    return crc32(data, qint32(length - 4)) == stored;
}

bool CRCCalculator::checkFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (content.size() <= 3 || content.size() != file.size())
        return false;
    return checkBlock32(content.constData(), quint32(content.size()));
}
