#include "settingsenabling.h"

#include "listobject.h"
#include "settingsoffer.h"

bool SettingsEnabling::enabledFunction(const ListObject* car, quint8 setting)
{
    const SettingsOffer::Dependency dependency = SettingsOffer::dependency(setting);
    if (!car || dependency.position < 0)
        return false;
    // The car's rows hold one flag per known code, in the order of the known codes.
    const QList<QVariant>& flags
        = dependency.list == CarFunctions::Kind::Status ? car->status() : car->control();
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
    if (!enabledFunction(car, SettingsOffer::FactoryAlarmSetting))
        return;
    for (int k : { SettingsOffer::LockSetting, SettingsOffer::UnlockSetting }) {
        if (auto* item = qobject_cast<ListObject*>(settingsItems.value(k)))
            item->setEnabledSettings(true);
    }
}
