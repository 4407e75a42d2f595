#pragma once

#include <QObject>

// The codes the screens press the controller's buttons by (form.click(code)): one list for the
// controller and the screens, which see it as the QML type ButtonCode. The first three are also
// the functionality bits of the main buttons.
class ButtonCode {
    Q_GADGET
public:
    enum Code : quint8 {
        Firmware = 1, // choose and check a firmware file
        Info = 2, // the database button's functionality bit; never sent as a code
        SaveFirmware = 3, // write the chosen firmware
        Settings = 4, // read the settings and the car database
        GetInfo = 5, // read the device information (issued by the controller itself)
        SaveSettings = 6, // write the settings
        Restore = 7, // put a backup back: HidWrapper::restore(), with its file
        LibraryFirmware = 8, // a library file chosen as the dialog would: chooseFirmware()
        AfterFirmware = 0x80, // not a screen's: the check after a firmware write, by the poll
    };
    Q_ENUM(Code)
};
