#pragma once

#include "afterwritecheck.h"
#include "arrivalflow.h"
#include "checkedfirmware.h"
#include "firmwareflow.h"
#include "guithread.h"
#include "hidtransport.h"
#include "lockgate.h"
#include "modulecounter.h"
#include "modulestate.h"
#include "operationoutcome.h"
#include "recoveryflow.h"
#include "restoreflow.h"
#include "result.h"
#include "sessionhost.h"
#include "sessionrunner.h"
#include "sessionscreens.h"
#include "settingsflow.h"
#include "settingspanelmodels.h"
#include "writeagreements.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <hidapi.h>

#include <atomic>
#include <functional>
#include <optional>

class ListModel;
class ModuleOperations;
class QTimer;

// The session controller: the one object that knows whether the module is plugged in and that
// owns its HID handle. It lives in a thread of its own, polls the bus every 100 ms, tells the
// screens when the module arrives and goes away, and runs every user command as a short command
// session: take the module lock the command line shares, open the module, run the command's
// operation (core/'s ModuleOperations, with its backup, checks and journal entry) beside a fresh
// Loader in a fresh thread, show its outcome, and tear the worker, its thread, the handle and the
// lock down before polling resumes. The handle and the worker are SessionRunner's; each flow of a
// module's dealings is a class of its own, reset when the module changes, that starts its
// sessions and makes what it will of their outcomes, and tells the screens through
// SessionScreens.
//
// The bridge constructs the controller on the GUI thread and calls start(), setSettings(),
// setMessageAnswer(), setFileName() and quit() directly from there; everything else runs in the
// controller's thread. The car model, the car items and the settings items belong to the GUI
// thread: every change the controller makes to them is carried out there (blocking-queued), and the
// controller's requests to the bridge that wait for an answer (s_message, s_firmwareDialog,
// s_setSettingsListToDefault) are never emitted from the GUI thread.
class HidWrapper : public QObject, private SessionHost {
    Q_OBJECT
public:
    explicit HidWrapper(QObject* parent = nullptr);
    ~HidWrapper() override;

    // A firmware write or a settings save is under way, until its handle is closed. Safe from any
    // thread.
    bool writeInProgress() const;

public slots:
    // Creates the poll and end timers and the CRC calculator; call once, on the GUI thread, after
    // setSettings() and before moving the controller into its thread.
    void start();
    // A button of the screens, by its ButtonCode (1 firmware choice, 3 firmware write,
    // 4 settings, 5 device information, 6 settings save). Ignored while a session is running or
    // being dismantled.
    void click(quint8 code);
    // The backup file at `path` put back (button 7).
    void restore(QString path);
    // The library's file at `path` chosen as the file dialog would choose it (button 8).
    void chooseFirmware(QString path);
    // The next poll tick stops polling and closes the windows; no command starts any more, and
    // boxes are no longer shown (their texts go to stderr).
    void quit();
    // The firmware feed was read; when it brought files, the module plugged in is told again
    // whether a newer firmware is there for it.
    void feedRead(int brought);
    // Answers of the bridge, given while the controller waits in s_firmwareDialog / s_message.
    void setFileName(QString receivedFileName);
    void setMessageAnswer(qint32 receivedRet);
    // The next command's save goes on over an erased or damaged page without asking: the user
    // agreed to that in the question before it. Any other reason for no backup is still asked.
    void agreeWithoutBackup();
    // The 14 settings items and the car model, both living on the GUI thread, kept by the bridge.
    void setSettings(QObjectList* receivedSettingsList, ListModel* receivedCarListModel);

signals:
    // To the screens (the controller is the QML context property "qml").
    void s_connect();
    void s_disconnect();
    void s_settings();
    void s_svSettings();
    void s_firmware();
    void s_ldFirmware();
    void s_svFirmware();
    void s_openFileForCRC();
    // To the bridge: queued.
    // The module's identifier and serial number once its information was read; two empty
    // strings when it left.
    void s_moduleIdentity(QString identifier, QString serial);
    // What this connection knows of the module (the installation report is made of it), once
    // each session has ended and the module's state is settled; an empty state when it left.
    void s_moduleState(ModuleState state);
    void s_setQmlFunctionality(quint8 functionality);
    void s_writeQml(QString objectName, QString property, QVariant value);
    void s_sortCarListModel();
    // To the bridge: blocking-queued, the controller waits for the GUI thread.
    void s_message(quint8 type, QString text, QString infText);
    void s_firmwareDialog();
    void s_setSettingsListToDefault();
    // To the screens: a page was written and read back unchanged, how (SettingsWrite::How).
    void s_settingsWritten(quint8 how);
    // To the screens, before s_settings: what is wrong with the page read (PageProblem::Code),
    // and the car it names (0 when none is chosen).
    void s_pageProblem(quint8 problem, int carNumber);
    // To the screens once a module is identified: newer firmware for it in the library, its
    // version and file; two empty strings when there is none.
    void s_firmwareAvailable(QString version, QString path);
    // To the screens: the file chosen to write a cut write again is being written; they show the
    // write as when its button is pressed.
    void s_writingChosenFirmware();
    // To the screens, with the file's version: the file's target device.
    void s_firmwareTarget(QString identifier);
    // To the screens, with the file's version: who signed it, and whether that holds.
    void s_firmwareSignature(QString text, bool good);
    // To the screens, after s_svFirmware and before the box that explains it: the module does
    // not run what was written; what it means and what to do.
    void s_firmwareNotTaken(QString advice);
    // To the screens, after s_svFirmware: the module, asked right after the write, reports the
    // file's version.
    void s_firmwareChecked(QString version);
    // To the screens, after s_settings: the choices a save cut by an unplug could not write are
    // on the panel again, over the page just read, and not saved.
    void s_choicesKept();
    // To the screens: several modules are on the bus (none of them is used), or no longer.
    void s_moduleConflict(bool several);

private slots:
    void openFileForCRC();
    void setFormEnabled(bool enabled);
    void setInitial();
    void createConnections();
    void checkCurrentDev();
    void delay(quint32 ms);
    void setPercents(quint8 kind, qint32 percents);
    void setSettingsListItemsEnabled();

private:
    bool openSession(bool automatic);
    bool takeModuleLock(bool automatic);
    void takeNextStep();
    bool clickAutomatically(quint8 code);
    // A button with the file it takes (a restore's backup, the library's firmware), if any.
    void press(quint8 code, const QString& file);
    void dispatch(quint8 code, const QString& file);
    // Runs the operation in the session's thread; its outcome goes back to the flow that started
    // it.
    void runOperation(SessionOperation operation);
    void runOrEnd(std::optional<SessionOperation> operation);
    void endSession();
    void connectScreens();
    void sessionClosed();
    void startRecovery(std::optional<CheckedFirmware> firmware);
    bool confirm(const QString& text, const QString& infText) override;
    void moduleArrived();
    void moduleLeft();
    void closeWindows();
    bool onGuiThread() const;
    void askUser(quint8 type, const QString& text, const QString& infText) override;
    const ModuleState& moduleState() const override { return state; }
    QString carNameOf(quint16 number) override;

    // What this connection knows of the module. Used by the session's thread while a session
    // runs and by the controller's thread between sessions, never by both at once.
    ModuleState state;
    // The poll's own information read on plug-in: a module held by another program is tried
    // again on the next tick rather than reported.
    bool automaticRequest = false;
    bool automaticRequestDeferred = false;
    // What the user agreed to for the next write.
    WriteAgreements agreements;
    std::atomic<bool> running { true };
    ListModel* carModel = nullptr;
    QTimer* pollTimer = nullptr;
    ModuleCounter moduleCounter { ModuleCounter::busSnapshot() };
    qint32 messageAnswer = 0;

    std::atomic<bool> writing { false };
    // Made on the GUI thread, with the controller.
    GuiThread gui;
    SettingsPanelModels panel;
    // The flows, each reset when the module changes, and what they tell the screens.
    RecoveryFlow recoveryFlow { *this };
    SessionScreens screens { *this, recoveryFlow };
    ArrivalFlow arrival { *this, screens, recoveryFlow };
    LockGate lockGate { *this };
    // The settings panel's page, reads and saves for the module there now.
    SettingsFlow settingsFlow { *this, screens, recoveryFlow, panel };
    RestoreFlow restoreFlow { *this, screens, settingsFlow, panel };
    AfterWriteCheck afterWriteCheck { *this, screens, settingsFlow, panel };
    // The firmware chosen, approved and written for the module there now.
    FirmwareFlow firmwareFlow { *this, gui, screens, { arrival, settingsFlow, afterWriteCheck } };
    // The module's handle and the worker of the session running; a child, in this thread.
    SessionRunner* runner;
};
