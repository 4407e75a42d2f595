#pragma once

#include "result.h"

#include <QString>

// Whether a firmware file may be written into a module: its CRC-32 trailer matches, it parses,
// and its first section is made for the module's identifier.
class FirmwareCheck {
public:
    enum class Verdict { Approved, BadCrc, Unreadable, OtherDevice };

    static bool crcValid(const QString& fileName);
    // The identifier of a load report (FirmwareImageParser::load).
    static QString identifier(const Result& loaded);
    static QString versionText(const Result& loaded);
    // The CRC-32 the file carries in its last four bytes; 0 when it has none.
    static quint32 fileCrc(const QString& fileName);
    // The verdict of a load report for a module.
    static Verdict judge(const Result& loaded, const QString& moduleIdentifier);
};
