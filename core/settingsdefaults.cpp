#include "settingsdefaults.h"

#include "settingsblock.h"

namespace {
// Sequential unlocking and the factory alarm change how the car behaves for its owner, so they
// stay off until the technician switches them on.
constexpr int SequentialUnlocking = 11;
constexpr int FactoryAlarm = 13;
}

QList<bool> SettingsDefaults::flags()
{
    QList<bool> flags(SettingsBlock::SettingsCount, true);
    flags[SequentialUnlocking] = false;
    flags[FactoryAlarm] = false;
    return flags;
}

QList<quint8> SettingsDefaults::states()
{
    QList<quint8> states;
    for (bool on : flags())
        states << (on ? SettingsBlock::FlagOn : SettingsBlock::FlagOff);
    return states;
}
