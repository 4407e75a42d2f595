#pragma once

#include <QObject>

class HidWrapper;

// The session controller as the screens see it (context property "qml"). The controller lives
// in its own thread, and QML runs the handlers of a signal in the thread of the object that
// sent it, so the screens would otherwise change their items from the controller's thread.
// This relay lives on the GUI thread and repeats the controller's screen signals there.
class ScreenSignalRelay : public QObject {
    Q_OBJECT

public:
    explicit ScreenSignalRelay(HidWrapper* controller, QObject* parent = nullptr);

signals:
    void s_connect();
    void s_disconnect();
    void s_settings();
    void s_svSettings();
    void s_firmware();
    void s_ldFirmware();
    void s_svFirmware();
    void s_settingsWritten(quint8 how);
    void s_pageProblem(quint8 problem, int carNumber);
    void s_firmwareAvailable(QString version, QString path);
    void s_writingChosenFirmware();
    void s_firmwareTarget(QString identifier);
    void s_firmwareSignature(QString text, bool good);
    void s_firmwareNotTaken(QString advice);
    void s_firmwareChecked(QString version);
    void s_choicesKept();
    void s_moduleConflict(bool several);
};
