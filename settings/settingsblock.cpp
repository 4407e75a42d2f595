/*
 * Reads and builds the module's settings page byte by byte. flagOffset places each setting's flag,
 * and the BCD helpers convert the car number in bytes 0..1. assemble writes flags and number into
 * a caller's buffer, and seal then puts the CRC-32 into the last four bytes; isIntact checks a
 * page as read. The names come in two forms from one table: raw for stored data and translated for
 * display.
 */
#include "settingsblock.h"

#include "crccalculator.h"

#include <QCoreApplication>

namespace {
// Backups and the journal record the Russian names, and a backup is checked against them when it
// is read: they are data, the same in every language. Only what is shown is translated.
const char* const names[SettingsBlock::SettingsCount] = {
    QT_TRANSLATE_NOOP("SettingsBlock", "Педаль тормоза"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Стояночный тормоз"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Двигатель заведен"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Зажигание"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Двери"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Багажник"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Капот"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Управление аварийной сигнализацией"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Закрыть центральный замок"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Открыть центральный замок"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Открыть багажник"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Последовательное открытие дверей"),
    QT_TRANSLATE_NOOP("SettingsBlock", "Функция \"Комфорт\""),
    QT_TRANSLATE_NOOP("SettingsBlock", "Управление штатной сигнализацией"),
};
}

QStringList SettingsBlock::settingNames()
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

QStringList SettingsBlock::settingTitles()
{
    QStringList list;
    for (const char* name : names)
        list << QCoreApplication::translate("SettingsBlock", name);
    return list;
}

// Settings 0..6 sit at bytes 2..8 and settings 7..13 at bytes 10..16, skipping byte 9. For
// example, setting 7 gives 3 + 7 = 10.
int SettingsBlock::flagOffset(int setting) { return setting <= 6 ? 2 + setting : 3 + setting; }

quint16 SettingsBlock::bcdToQuint16(quint8 low, quint8 high)
{
    // The low byte holds tens and units and the high byte holds thousands and hundreds. For
    // example, low 0x34 and high 0x12 give 3*10 + 4 + 1*1000 + 2*100 = 1234.
    return quint16((low >> 4) * 10 + (low & 0xF) + (high >> 4) * 1000 + (high & 0xF) * 100);
}

QByteArray SettingsBlock::quint16ToBcd(quint16 value)
{
    QByteArray bytes(2, 0);
    bytes[0] = char(((value / 10) % 10) << 4 | (value % 10));
    // Above 9999 the thousands overflow their nibble, and the cast drops every bit above 8.
    bytes[1] = char(quint8(((value / 1000) << 4) + ((value / 100) % 10)));
    return bytes;
}

quint16 SettingsBlock::carNumber(const quint8* block) { return bcdToQuint16(block[0], block[1]); }

bool SettingsBlock::isOn(const quint8* block, int setting)
{
    return block[flagOffset(setting)] == FlagOn;
}

void SettingsBlock::assemble(
    quint8* block, const QList<bool>& settingsOn, std::optional<quint16> car)
{
    // Entries past the 14th are ignored, and a shorter list leaves the remaining flag bytes as
    // they were.
    for (int k = 0; k < SettingsCount && k < settingsOn.size(); ++k)
        block[flagOffset(k)] = settingsOn[k] ? FlagOn : FlagOff;
    block[SpareOffset] = FlagOff;
    if (car) {
        const QByteArray bcd = quint16ToBcd(*car);
        block[0] = quint8(bcd[0]);
        block[1] = quint8(bcd[1]);
    }
}

bool SettingsBlock::isIntact(const QByteArray& page)
{
    CRCCalculator crc;
    // The size is tested first, so checkBlock32 only ever sees a page of exactly Size bytes.
    return page.size() == Size && crc.checkBlock32(page.constData(), Size);
}

void SettingsBlock::seal(quint8* block)
{
    CRCCalculator crc;
    const quint32 check = crc.crc32(reinterpret_cast<const char*>(block), CheckOffset);
    // Stored least significant byte first: byte 1020 gets bits 0..7 of the check.
    for (int i = 0; i < 4; ++i)
        block[CheckOffset + i] = quint8(check >> (8 * i));
}
