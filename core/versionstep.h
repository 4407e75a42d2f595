#pragma once

#include "firmwareversion.h"

#include <QString>

// What writing a file does to the module's version. A newer file is written as asked; the same
// version or an older one only when the user says so: neither is what a technician usually
// means, a rewrite of the same version only costs the module an erase, and an older firmware
// may not read the settings a newer one left.
class VersionStep {
public:
    enum class Kind { Newer, Same, Older, Unknown };

    // Unknown when the module's version was not read; a module without firmware (0.00.0000)
    // takes any file as newer.
    static Kind of(const QString& moduleVersion, const FirmwareVersion& fileVersion);
    static bool needsConsent(Kind kind) { return kind == Kind::Same || kind == Kind::Older; }

    // The programmer's question before such a write: its headline, then the question.
    static QString headline(Kind kind);
    static QString question(Kind kind, const QString& moduleVersion, const QString& fileVersion);
    // The command line's refusal, naming the option that allows it.
    static QString refusal(Kind kind, const QString& moduleVersion, const QString& fileVersion);
};
