#pragma once

#include <QObject>

// How a page came to be written, for the screens' notice once it was read back unchanged
// (s_settingsWritten): one list for the controller and the screens, which see it as the QML type
// SettingsWrite.
class SettingsWrite {
    Q_GADGET
public:
    enum How : quint8 {
        BySave = 1,
        ByRestore = 2,
        AfterFirmware = 3, // the backup taken before a firmware write, put back after it
    };
    Q_ENUM(How)
};
