#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The module's 1024-byte settings page: the chosen car's number in BCD (bytes 0..1), the flags
// of the 14 settings (bytes 2..8 and 10..16; 1 on, 2 off), byte 9 always written as 2, bytes
// 17..1019 kept as read, and the page's CRC-32 in bytes 1020..1023.
class SettingsBlock {
public:
    static constexpr int Size = 1024;
    static constexpr int SettingsCount = 14;
    static constexpr quint8 FlagOn = 1;
    static constexpr quint8 FlagOff = 2;
    static constexpr int SpareOffset = 9;
    static constexpr int CheckOffset = 1020;

    // The names of the 14 settings in flag order as backups and the journal record them: the
    // Russian ones whatever the language, so a backup reads back in any.
    static QStringList settingNames();
    // The same names in the chosen language, as the settings panel and the tables show them.
    static QStringList settingTitles();
    static int flagOffset(int setting);
    // Digits above 9 are not refused: each nibble simply counts as its value.
    static quint16 bcdToQuint16(quint8 low, quint8 high);
    // Numbers up to 9999 convert back unchanged; the high byte is kept to 8 bits.
    static QByteArray quint16ToBcd(quint16 value);

    static quint16 carNumber(const quint8* block);
    // 1 means on; every other value reads as off.
    static bool isOn(const quint8* block, int setting);
    // Writes the flags, byte 9 and, when a car is given, its number; every other byte keeps
    // its content.
    static void assemble(quint8* block, const QList<bool>& settingsOn, std::optional<quint16> car);

    // A whole page whose block check matches its first 1020 bytes.
    static bool isIntact(const QByteArray& page);
    // Puts the block check of bytes 0..1019 into bytes 1020..1023, as the transport does on the
    // wire, so the page equals what the module keeps once it is written.
    static void seal(quint8* block);
};
