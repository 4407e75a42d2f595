#pragma once

#include "carfunctions.h"

#include <QList>
#include <QtGlobal>

// Which of the fourteen settings a car offers: each depends on one status or control function
// of the car, named by its function code in the car database.
class SettingsOffer {
public:
    struct Dependency {
        CarFunctions::Kind list;
        int position; // in the CarFunctions codes of that kind
    };

    // Setting `setting` (0..13) depends on this function.
    static Dependency dependency(int setting);
    // Locking and unlocking stay offered when the factory alarm can be controlled.
    static constexpr int FactoryAlarmSetting = 13;
    static constexpr int LockSetting = 8;
    static constexpr int UnlockSetting = 9;

    // Whether a car with these function codes offers the setting; false above 13.
    static bool offered(
        int setting, const QList<quint8>& carStatus, const QList<quint8>& carControl);
    // Whether the setting can be switched for such a car (offered, or lock/unlock via the alarm).
    static bool switchable(
        int setting, const QList<quint8>& carStatus, const QList<quint8>& carControl);
};
