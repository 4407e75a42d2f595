#pragma once

#include <QList>
#include <QtGlobal>

// What each of the fourteen settings is before anybody chose: the settings panel shows these when
// the module's page names no car (erased, damaged, or a car its database does not know), and a
// page written anew (the panel's save, the command line's `set` on such a page) starts from them.
class SettingsDefaults {
public:
    // In flag order: true on, false off.
    static QList<bool> flags();
    // The same as the stored states of a setting: 1 switched on, 2 switched off.
    static QList<quint8> states();
};
