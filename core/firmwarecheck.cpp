/*
 * Static checks of a firmware file against a module: its CRC-32 trailer, and a load report whose
 * data carry the file's identifier and version. judge() turns that report into a verdict, and
 * fileCrc() reads the trailer straight from disk.
 */
#include "firmwarecheck.h"

#include "crccalculator.h"
#include "deviceinfo.h"
#include "protocolcodes.h"

#include <QFile>
#include <QtEndian>

bool FirmwareCheck::crcValid(const QString& fileName)
{
    CRCCalculator calculator;
    return calculator.checkFile(fileName);
}

QString FirmwareCheck::identifier(const Result& loaded)
{
    return DeviceInfo::identifier(loaded.data);
}

QString FirmwareCheck::versionText(const Result& loaded)
{
    return DeviceInfo::versionText(
        loaded.data[0], loaded.data[1], DeviceInfo::revision(loaded.data));
}

quint32 FirmwareCheck::fileCrc(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened, is under four bytes or cannot seek to its end yields 0, as
    // does a short read.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4 || !file.seek(file.size() - 4))
        return 0;
    const QByteArray trailer = file.read(4);
    if (trailer.size() != 4)
        return 0;
    return qFromLittleEndian<quint32>(trailer.constData());
}

FirmwareCheck::Verdict FirmwareCheck::judge(const Result& loaded, const QString& moduleIdentifier)
{
    // Any error or any other command marks the report unreadable, before identifiers are compared.
    if (loaded.error != ResultOk || loaded.cmd != DoneFirmwareLoaded)
        return Verdict::Unreadable;
    return identifier(loaded) == moduleIdentifier ? Verdict::Approved : Verdict::OtherDevice;
}
