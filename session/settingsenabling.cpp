/*
 * Decides, for each setting, whether the chosen car supports it. It looks up the car's status or
 * control flag row at the position SettingsOffer::dependency gives. The panel's enabled state and
 * its hover hint both come from that one test.
 */
#include "settingsenabling.h"

#include "listobject.h"
#include "settingsoffer.h"

#include <QCoreApplication>

bool SettingsEnabling::enabledFunction(const ListObject* car, quint8 setting)
{
    const SettingsOffer::Dependency dependency = SettingsOffer::dependency(setting);
    // A negative position means the setting has no dependency, so it is never enabled.
    if (!car || dependency.position < 0)
        return false;
    // The car's rows hold one flag per known code, in the order of the known codes.
    const QList<QVariant>& flags
        = dependency.list == CarFunctions::Kind::Status ? car->status() : car->control();
    // value() past the end of the row gives an empty QVariant whose toInt() is 0, so a short row
    // counts as unsupported.
    return flags.value(dependency.position).toInt() == 1;
}

void SettingsEnabling::apply(const QObjectList& settingsItems, const ListObject* car)
{
    // The item's index is its setting code; entries that are not ListObject are skipped and keep
    // their state.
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
    // Only enabledSettings is turned on here; enabled keeps the value from the loop above.
    for (int k : { SettingsOffer::LockSetting, SettingsOffer::UnlockSetting }) {
        if (auto* item = qobject_cast<ListObject*>(settingsItems.value(k)))
            item->setEnabledSettings(true);
    }
}

QString SettingsEnabling::hint(const ListObject* car, quint8 setting)
{
    if (!car)
        return QCoreApplication::translate(
            "SettingsEnabling", "Выберите автомобиль: от него зависит, какие настройки доступны.");
    const SettingsOffer::Dependency dependency = SettingsOffer::dependency(setting);
    if (dependency.position < 0)
        return QString();
    // This is checked before the generic text, so an unsupported lock or unlock on a car whose
    // factory alarm is controllable gets the alarm explanation instead.
    const bool viaAlarm = !enabledFunction(car, setting)
        && (setting == SettingsOffer::LockSetting || setting == SettingsOffer::UnlockSetting)
        && enabledFunction(car, SettingsOffer::FactoryAlarmSetting);
    if (viaAlarm)
        return QCoreApplication::translate("SettingsEnabling",
            "Центрального замка в базе для «%1» нет: замок управляется через штатную "
            "сигнализацию.")
            .arg(car->name());
    if (!enabledFunction(car, setting))
        return QCoreApplication::translate("SettingsEnabling",
            "Автомобиль «%1» не поддерживает эту функцию: настройка для него не действует и "
            "не меняется.")
            .arg(car->name());
    // The comment rows run parallel to the flag rows, so the same position picks the function's
    // comment.
    const QList<QVariant>& comments = dependency.list == CarFunctions::Kind::Status
        ? car->statusComment()
        : car->controlComment();
    const QString comment = comments.value(dependency.position).toString();
    return comment.isEmpty()
        ? QString()
        : QCoreApplication::translate("SettingsEnabling", "Примечание базы автомобилей: %1")
              .arg(comment);
}
