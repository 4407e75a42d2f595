#pragma once

#include <QList>
#include <QtGlobal>

// Which of the fourteen settings a car offers: each depends on one status or control function
// of the car, named by its function code in the car database.
class SettingsOffer {
public:
    enum class FunctionList { Status, Control };
    struct Dependency {
        FunctionList list;
        int position; // in the list of known codes of that kind
    };

    // The status and control function codes the screens know, in column order.
    static const QList<quint8>& statusCodes();
    static const QList<quint8>& controlCodes();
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
