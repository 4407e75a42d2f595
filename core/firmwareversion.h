#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <tuple>

// A firmware version as the module and its files carry it: major, minor and a third number,
// compared in that order. 0.00.0000 is what a module without firmware reports.
struct FirmwareVersion {
    quint8 major = 0;
    quint8 minor = 0;
    quint32 revision = 0;

    // "1.02.0034"
    QString text() const;
    bool none() const { return major == 0 && minor == 0 && revision == 0; }
    // The text as text() makes it; nothing for anything else.
    static std::optional<FirmwareVersion> fromText(const QString& text);

    bool operator<(const FirmwareVersion& other) const
    {
        return std::tie(major, minor, revision)
            < std::tie(other.major, other.minor, other.revision);
    }
    bool operator==(const FirmwareVersion& other) const
    {
        return std::tie(major, minor, revision)
            == std::tie(other.major, other.minor, other.revision);
    }
    bool operator!=(const FirmwareVersion& other) const { return !(*this == other); }
};
