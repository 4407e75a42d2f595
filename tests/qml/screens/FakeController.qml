import QtQuick

// Stand-in for the session controller ("qml"): a test emits its signals directly.
QtObject {
    signal s_connect
    signal s_disconnect
    signal s_settings
    signal s_svSettings
    signal s_firmware
    signal s_ldFirmware
    signal s_svFirmware
    signal s_settingsWritten(int how)
    signal s_pageProblem(int problem, int carNumber)
    signal s_firmwareAvailable(string version, string path)
    signal s_writingChosenFirmware
    signal s_firmwareTarget(string identifier)
    signal s_firmwareSignature(string text, bool good)
    signal s_firmwareNotTaken(string advice)
    signal s_firmwareChecked(string version)
    signal s_choicesKept
    signal s_moduleConflict(bool several)
}
