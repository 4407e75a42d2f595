/*
 * Reads the fields of a device information record from raw bytes at fixed offsets and formats them
 * as the screens show them; the caller provides a buffer long enough for each offset read.
 */
#include "deviceinfo.h"

#include "windows1251.h"

namespace {

QString hex(uint value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

} // namespace

quint32 DeviceInfo::revision(const quint8* data)
{
    // Bytes 34 12 00 00 at offsets 2..5 give 0x1234, that is 4660.
    return quint32(data[2]) | quint32(data[3]) << 8 | quint32(data[4]) << 16
        | quint32(data[5]) << 24;
}

QString DeviceInfo::identifier(const quint8* data)
{
    // One pass, so a letter such as '%' cannot be taken for a placeholder.
    return QStringLiteral("%1-%2%3-%4")
        .arg(QString(Windows1251::toChar(data[6])), hex(data[7], 2), hex(data[8], 2),
            hex(uint(data[9]) * 256, 4));
}

QString DeviceInfo::serial(const quint8* data)
{
    return Windows1251::toString(data + SerialOffset, SerialLength);
}

QString DeviceInfo::serialOnScreen(const quint8* data)
{
    QString text = serial(data);
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

QString DeviceInfo::versionText(quint8 major, quint8 minor, quint32 revision)
{
    // The field widths only pad, they never cut: revision 123456 prints all six digits.
    return QStringLiteral("%1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 4, 10, QLatin1Char('0'));
}

quint8 DeviceInfo::functionality(const quint8* data)
{
    // Bytes 0..5 all zero mean no firmware; otherwise a nonzero byte 1023 limits the module to the
    // database.
    if (data[0] == 0 && data[1] == 0 && revision(data) == 0)
        return FirmwareOnly;
    return data[NoSettingsFlagOffset] == 0 ? AllFunctions : DatabaseOnly;
}
