#pragma once

#include "backuprecord.h"
#include "operationoutcome.h"
#include "sessionoperation.h"

#include <QByteArray>
#include <QString>

#include <optional>

class ModuleOperations;
class SessionHost;
class SessionScreens;
class SettingsFlow;
class SettingsPanelModels;

// Putting a backup back onto the module: the user sees what would change and agrees before
// anything is written. Runs in the session's thread; a page put back then shows on the panel as
// a read would show it.
class RestoreFlow {
public:
    RestoreFlow(SessionHost& host, SessionScreens& screens, SettingsFlow& settings,
        SettingsPanelModels& panel);

    // The module left or another took its place: no answer given for it stays.
    void reset() { answer.reset(); }

    // The session: run() of the backup at `path`, then the page shown.
    SessionOperation start(const QString& path);
    // The backup at `path` read once and put back once the user agreed. What the restore itself
    // refuses (another device, a car the database lacks, a page it cannot go onto) is left to it,
    // so that its own box says why and no question is asked for nothing.
    OperationOutcome run(ModuleOperations& operations, const QString& path);

    // The question with the difference also answers the one the restore itself would ask (a
    // backup of another serial number): the next question takes this answer, once.
    std::optional<bool> takeAnswer();

private:
    bool ask(const BackupRecord& backup, const QByteArray& pageNow, bool otherSerial);
    void finished(const OperationOutcome& outcome);

    SessionHost& host;
    SessionScreens& screens;
    SettingsFlow& settings;
    SettingsPanelModels& panel;
    std::optional<bool> answer;
};
