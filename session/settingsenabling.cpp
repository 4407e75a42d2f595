#include "settingsenabling.h"

#include "listobject.h"

namespace {

enum class FunctionList { Status, Control };

struct Dependency {
    FunctionList list;
    int position;
};

// Setting k depends on entry `position` of the car's status or control flags.
constexpr Dependency dependencies[] = {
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

constexpr quint8 FactoryAlarm = 13;
constexpr int Lock = 8;
constexpr int Unlock = 9;

} // namespace

bool SettingsEnabling::enabledFunction(const ListObject* car, quint8 setting)
{
    if (!car || setting >= std::size(dependencies))
        return false;
    const Dependency& dependency = dependencies[setting];
    const QList<QVariant>& flags
        = dependency.list == FunctionList::Status ? car->status() : car->control();
    return flags.value(dependency.position).toInt() == 1;
}

void SettingsEnabling::apply(const QObjectList& settingsItems, const ListObject* car)
{
    for (int k = 0; k < settingsItems.size(); ++k) {
        auto* item = qobject_cast<ListObject*>(settingsItems[k]);
        if (!item)
            continue;
        const bool enabled = enabledFunction(car, quint8(k));
        item->setEnabled(enabled);
        item->setEnabledSettings(enabled);
    }
    if (!enabledFunction(car, FactoryAlarm))
        return;
    for (int k : { Lock, Unlock }) {
        if (auto* item = qobject_cast<ListObject*>(settingsItems.value(k)))
            item->setEnabledSettings(true);
    }
}
