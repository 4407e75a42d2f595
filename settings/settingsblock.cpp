#include "settingsblock.h"

#include "crccalculator.h"

QStringList SettingsBlock::settingNames()
{
    return {
        QStringLiteral("Педаль тормоза"),
        QStringLiteral("Стояночный тормоз"),
        QStringLiteral("Двигатель заведен"),
        QStringLiteral("Зажигание"),
        QStringLiteral("Двери"),
        QStringLiteral("Багажник"),
        QStringLiteral("Капот"),
        QStringLiteral("Управление аварийной сигнализацией"),
        QStringLiteral("Закрыть центральный замок"),
        QStringLiteral("Открыть центральный замок"),
        QStringLiteral("Открыть багажник"),
        QStringLiteral("Последовательное открытие дверей"),
        QStringLiteral("Функция \"Комфорт\""),
        QStringLiteral("Управление штатной сигнализацией"),
    };
}

int SettingsBlock::flagOffset(int setting) { return setting <= 6 ? 2 + setting : 3 + setting; }

quint16 SettingsBlock::bcdToQuint16(quint8 low, quint8 high)
{
    return quint16((low >> 4) * 10 + (low & 0xF) + (high >> 4) * 1000 + (high & 0xF) * 100);
}

QByteArray SettingsBlock::quint16ToBcd(quint16 value)
{
    QByteArray bytes(2, 0);
    bytes[0] = char(((value / 10) % 10) << 4 | (value % 10));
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
    return page.size() == Size && crc.checkBlock32(page.constData(), Size);
}

void SettingsBlock::seal(quint8* block)
{
    CRCCalculator crc;
    const quint32 check = crc.crc32(reinterpret_cast<const char*>(block), CheckOffset);
    for (int i = 0; i < 4; ++i)
        block[CheckOffset + i] = quint8(check >> (8 * i));
}
