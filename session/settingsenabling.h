#pragma once

#include <QObjectList>
#include <QString>
#include <QtGlobal>

class ListObject;

// Which settings the chosen car allows: each setting depends on one status or control function
// of the car.
class SettingsEnabling {
public:
    // false for no car and for settings above 13.
    static bool enabledFunction(const ListObject* car, quint8 setting);
    // GUI thread: sets enabled and enabledSettings of the 14 settings items. Locking and
    // unlocking (items 8 and 9) stay offered when the car's factory alarm can be controlled, even
    // without central locking.
    static void apply(const QObjectList& settingsItems, const ListObject* car);
    // What the settings panel says of a setting when the pointer rests on it: why it cannot be
    // switched for this car, or the car database's comment on the function it depends on;
    // empty when there is nothing to add.
    static QString hint(const ListObject* car, quint8 setting);
};
