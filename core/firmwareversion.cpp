/*
 * Turns a version into text through DeviceInfo::versionText and parses it back from exactly three
 * dot-separated unsigned numbers.
 */
#include "firmwareversion.h"

#include "deviceinfo.h"

#include <QStringList>

QString FirmwareVersion::text() const { return DeviceInfo::versionText(major, minor, revision); }

std::optional<FirmwareVersion> FirmwareVersion::fromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okMajor = false;
    bool okMinor = false;
    bool okRevision = false;
    const uint major = parts[0].toUInt(&okMajor);
    const uint minor = parts[1].toUInt(&okMinor);
    const uint revision = parts[2].toUInt(&okRevision);
    // Major and minor must fit in a byte, so "256.1.1" is refused. The revision takes anything
    // toUInt accepts. Leading zeros are accepted: "1.02.0034" gives 1, 2, 34.
    if (!okMajor || !okMinor || !okRevision || major > 255 || minor > 255)
        return std::nullopt;
    return FirmwareVersion { quint8(major), quint8(minor), quint32(revision) };
}
