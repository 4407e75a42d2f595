// The settings page as a read delivers it: checked, decoded, re-assembled for a save. Whatever
// the module held, the bytes the programmer does not interpret go back unchanged.
#include "crccalculator.h"
#include "settingsblock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    quint8 block[SettingsBlock::Size] = {};
    std::memcpy(block, data + 3, std::min(size - 3, size_t(SettingsBlock::Size)));
    quint8 original[SettingsBlock::Size];
    std::memcpy(original, block, sizeof block);

    CRCCalculator crc;
    crc.checkBlock32(reinterpret_cast<const char*>(block), SettingsBlock::Size);
    const quint16 car = SettingsBlock::carNumber(block);
    QList<bool> flags;
    for (int i = 0; i < SettingsBlock::SettingsCount; ++i)
        flags << (SettingsBlock::isOn(block, i) != bool(data[i / 8] >> (i % 8) & 1));

    const quint16 chosen = quint16((data[2] << 8 | data[1]) % 10000);
    SettingsBlock::assemble(
        block, flags, data[0] & 1 ? std::optional<quint16>(chosen) : std::optional<quint16>());
    for (int i = 0; i < SettingsBlock::SettingsCount; ++i) {
        if (SettingsBlock::isOn(block, i) != flags[i])
            std::abort();
    }
    if (block[SettingsBlock::SpareOffset] != SettingsBlock::FlagOff)
        std::abort();
    if (SettingsBlock::carNumber(block) != (data[0] & 1 ? chosen : car))
        std::abort();
    if (std::memcmp(block + 17, original + 17, SettingsBlock::Size - 17) != 0)
        std::abort();
    return 0;
}
