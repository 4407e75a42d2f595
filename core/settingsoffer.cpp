#include "settingsoffer.h"

#include <iterator>

namespace {

using FunctionList = SettingsOffer::FunctionList;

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

const QList<quint8>& SettingsOffer::statusCodes()
{
    static const QList<quint8> codes { 2, 3, 4, 5, 7, 8, 9 };
    return codes;
}

const QList<quint8>& SettingsOffer::controlCodes()
{
    static const QList<quint8> codes { 1, 3, 5, 7, 9, 10 };
    return codes;
}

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
    const bool status = needed.list == FunctionList::Status;
    const quint8 code = (status ? statusCodes() : controlCodes()).value(needed.position);
    return (status ? carStatus : carControl).contains(code);
}

bool SettingsOffer::switchable(
    int setting, const QList<quint8>& carStatus, const QList<quint8>& carControl)
{
    if (offered(setting, carStatus, carControl))
        return true;
    return (setting == LockSetting || setting == UnlockSetting)
        && offered(FactoryAlarmSetting, carStatus, carControl);
}
