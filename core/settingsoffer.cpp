#include "settingsoffer.h"

#include <iterator>

namespace {

using FunctionList = CarFunctions::Kind;

// Setting k depends on entry `position` of the car's status or control functions.
constexpr SettingsOffer::Dependency dependencies[] = {
    { FunctionList::Status, 4 }, // brake pedal
    { FunctionList::Status, 5 }, // parking brake
    { FunctionList::Status, 6 }, // engine running
    { FunctionList::Status, 3 }, // ignition
    { FunctionList::Status, 0 }, // doors
    { FunctionList::Status, 1 }, // boot
    { FunctionList::Status, 2 }, // bonnet
    { FunctionList::Control, 2 }, // hazard lights
    { FunctionList::Control, 0 }, // lock
    { FunctionList::Control, 0 }, // unlock
    { FunctionList::Control, 4 }, // open the boot
    { FunctionList::Control, 3 }, // sequential door unlocking
    { FunctionList::Control, 5 }, // comfort
    { FunctionList::Control, 1 }, // factory alarm
};

constexpr int SettingsCount = int(std::size(dependencies));

} // namespace

SettingsOffer::Dependency SettingsOffer::dependency(int setting)
{
    if (setting < 0 || setting >= SettingsCount)
        return { FunctionList::Status, -1 };
    return dependencies[setting];
}

bool SettingsOffer::offered(
    int setting, const QList<quint8>& carStatus, const QList<quint8>& carControl)
{
    const Dependency needed = dependency(setting);
    if (needed.position < 0)
        return false;
    const quint8 code = CarFunctions::codes(needed.list).value(needed.position);
    return (needed.list == FunctionList::Status ? carStatus : carControl).contains(code);
}

bool SettingsOffer::switchable(
    int setting, const QList<quint8>& carStatus, const QList<quint8>& carControl)
{
    if (offered(setting, carStatus, carControl))
        return true;
    return (setting == LockSetting || setting == UnlockSetting)
        && offered(FactoryAlarmSetting, carStatus, carControl);
}
