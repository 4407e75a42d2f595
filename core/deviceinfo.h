#pragma once

#include <QString>
#include <QtGlobal>

// What the controller shows of a device information record, and of the first ten bytes of a
// firmware file's load result, which share its layout: revision major, minor, the revision as a
// little-endian u32 in bytes 2..5, and the device identifier in bytes 6..9.
class DeviceInfo {
public:
    // Button masks of the main screen: firmware, database and settings.
    static constexpr quint8 AllFunctions = 7;
    static constexpr quint8 DatabaseOnly = 2;
    static constexpr quint8 FirmwareOnly = 1;

    static constexpr int SerialOffset = 12;
    static constexpr int SerialLength = 21;
    // Set by the information query when the module's settings cannot be read.
    static constexpr int NoSettingsFlagOffset = 1023;

    static quint32 revision(const quint8* data);
    // "A-120b-0500": the letter, bytes 7 and 8 as two lower-case hex digits each, and byte 9
    // times 256 as four.
    static QString identifier(const quint8* data);
    static QString serial(const quint8* data);
    // The serial number as the screens show it: without the zero bytes a short serial number is
    // padded with, for which the fonts have no glyph and would draw boxes.
    static QString serialOnScreen(const quint8* data);
    // "1.02.0034"
    static QString versionText(quint8 major, quint8 minor, quint32 revision);
    // Which main buttons the module allows: none but firmware when it holds no firmware, only
    // the database when its settings are unreadable. data must hold 1024 bytes.
    static quint8 functionality(const quint8* data);
};
