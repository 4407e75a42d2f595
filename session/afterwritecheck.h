#pragma once

#include "automaticstep.h"
#include "operationoutcome.h"
#include "sessionoperation.h"

class ModuleOperations;
class SessionHost;
class SessionScreens;
class SettingsFlow;
class SettingsPanelModels;

// After a firmware write, once the new firmware's information is read: the settings page is
// compared with the backup taken before the write, and when it changed, putting that backup back
// is offered. Nothing is written unless the user agrees; a page put back then shows on the panel.
class AfterWriteCheck : public AutomaticStep {
public:
    AfterWriteCheck(SessionHost& host, SessionScreens& screens, SettingsFlow& settings,
        SettingsPanelModels& panel);

    // The module left or another took its place: no check is due for it.
    void reset() { due = false; }

    // A firmware write ended (`written`: every block went in): the check is due when a backup was
    // taken before it.
    void firmwareWriteEnded(bool written);
    bool isDue() const { return due; }
    // The poll's step: the check, while it is due.
    std::optional<quint8> dueButton() const override;
    void setStepDue(bool again) override { due = again; }

    // The session: run(), then the page shown when it was put back.
    SessionOperation start();
    // Session thread: the comparison and the offer; an empty outcome when nothing is to be done.
    OperationOutcome run(ModuleOperations& operations);

private:
    void finished(const OperationOutcome& outcome);

    SessionHost& host;
    SessionScreens& screens;
    SettingsFlow& settings;
    SettingsPanelModels& panel;
    bool due = false;
};
