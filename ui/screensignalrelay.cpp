/*
 * Repeats each of the controller's screen signals as this object's signal of the same name and
 * arguments, so the QML code on the GUI thread hears them from an object that lives there. A
 * controller signal left out of this list never reaches the screens through `qml`.
 */
#include "screensignalrelay.h"

#include "hidwrapper.h"

ScreenSignalRelay::ScreenSignalRelay(HidWrapper* controller, QObject* parent)
    : QObject(parent)
{
    // Each connection is queued, so its arguments are copied into an event and the relay's signal
    // fires in the relay's own thread. Signal is joined to signal, so the two argument lists must
    // match for the call to compile.
    const auto relay = [this, controller](auto from, auto to) {
        connect(controller, from, this, to, Qt::QueuedConnection);
    };
    relay(&HidWrapper::s_connect, &ScreenSignalRelay::s_connect);
    relay(&HidWrapper::s_disconnect, &ScreenSignalRelay::s_disconnect);
    relay(&HidWrapper::s_settings, &ScreenSignalRelay::s_settings);
    relay(&HidWrapper::s_svSettings, &ScreenSignalRelay::s_svSettings);
    relay(&HidWrapper::s_firmware, &ScreenSignalRelay::s_firmware);
    relay(&HidWrapper::s_ldFirmware, &ScreenSignalRelay::s_ldFirmware);
    relay(&HidWrapper::s_svFirmware, &ScreenSignalRelay::s_svFirmware);
    relay(&HidWrapper::s_settingsWritten, &ScreenSignalRelay::s_settingsWritten);
    relay(&HidWrapper::s_pageProblem, &ScreenSignalRelay::s_pageProblem);
    relay(&HidWrapper::s_firmwareAvailable, &ScreenSignalRelay::s_firmwareAvailable);
    relay(&HidWrapper::s_writingChosenFirmware, &ScreenSignalRelay::s_writingChosenFirmware);
    relay(&HidWrapper::s_firmwareTarget, &ScreenSignalRelay::s_firmwareTarget);
    relay(&HidWrapper::s_firmwareSignature, &ScreenSignalRelay::s_firmwareSignature);
    relay(&HidWrapper::s_firmwareNotTaken, &ScreenSignalRelay::s_firmwareNotTaken);
    relay(&HidWrapper::s_firmwareChecked, &ScreenSignalRelay::s_firmwareChecked);
    relay(&HidWrapper::s_choicesKept, &ScreenSignalRelay::s_choicesKept);
    relay(&HidWrapper::s_moduleConflict, &ScreenSignalRelay::s_moduleConflict);
}
