#pragma once

#include "automaticstep.h"
#include "modulestate.h"
#include "operationoutcome.h"
#include "sessionoperation.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ModuleOperations;
class RecoveryFlow;
class SessionHost;
class SessionScreens;
class SettingsPanelModels;
struct Result;

// The settings panel's dealings with one module: the page its choices were made on, whether the
// panel shows this module at all, and whether it is to be read anew; its reads and saves from
// start to outcome. Reset when the module changes: choices made on one module's page are never
// saved onto another's.
class SettingsFlow : public AutomaticStep {
public:
    // Choices a save could not write because the module left during it: put back on the panel
    // when the same module, by serial number, is read again.
    struct Choices {
        QString serial;
        QList<bool> flags;
        std::optional<quint16> car;
    };

    SettingsFlow(SessionHost& host, SessionScreens& screens, RecoveryFlow& recovery,
        SettingsPanelModels& panel);

    // The module left or another took its place. Choices kept from a cut save stay: they wait
    // for their module.
    void reset();

    // A save of these choices to the module of this serial number begins.
    void saveBegins(const Choices& choices) { saving = choices; }
    // The choices a cut save kept for this module, handed over once; nothing for another.
    std::optional<Choices> takeKept(const QString& serial);
    // The module's page was written: nothing kept is to come back over it.
    void forgetKept() { kept.reset(); }

    // The panel was filled from this module's page (a read, a restore, a save read back).
    void panelFilled(const QByteArray& page);
    // A save may go on only from a panel filled from the module there now.
    bool panelOfThisModule() const { return filled; }
    // The page the panel's choices were made on; empty when it is unknown (a write failed).
    const QByteArray& panelPage() const { return page; }
    void forgetPanelPage() { page.clear(); }

    // Whether the next settings command reads the module (true until a read filled the panel).
    bool reloadNeeded = true;
    // The page changed under the panel and the user chose to load it anew on the next tick.
    bool reloadPending = false;
    // The poll's step: that read, while it is pending.
    std::optional<quint8> dueButton() const override;
    void setStepDue(bool due) override { reloadPending = due; }

    // The module's page and car database read for the panel, as far as the module's
    // `functionality` allows; none when the panel shows this module's page already (the screens
    // are told to show it).
    std::optional<SessionOperation> startRead(quint8 functionality);
    // The panel's choices saved onto the page they were made on, for the module of `state`
    // (save()); none when the panel was not filled from the module there now.
    std::optional<SessionOperation> startSave(ModuleState& state);
    // Session thread: the user's choices written onto `builtFrom`, the page they were made on.
    // `state` is the one `operations` works on.
    static OperationOutcome save(ModuleOperations& operations, const ModuleState& state,
        const QList<bool>& flags, std::optional<quint16> car, const QByteArray& builtFrom);

    // A page written and read back (a save's, a restore's): the panel's choices were made on it,
    // and the next settings command reads the module again.
    void pageSaved(const Result& written);
    // The panel shows the page; a page whose check failed leaves it to be read anew.
    void showPage(const Result& page);

private:
    void readFinished(const OperationOutcome& outcome);
    bool showKeptChoices();
    void saveFinished(const OperationOutcome& outcome);
    // A save's outcome: a page another program wrote since the panel read it is read anew on the
    // next tick, a page the failed write may have changed is forgotten, and the module's failure
    // is told (true; the panel stays with the user's choices for the save to be tried again).
    bool saveFailureShown(const OperationOutcome& outcome);
    // After a save the module failed once its page was backed up: the page is read back and
    // compared with that backup, and the failure's text says whether the module changed.
    static void tellWhatTheModuleHolds(
        ModuleOperations& operations, const ModuleState& state, OperationOutcome& outcome);

    SessionHost& host;
    SessionScreens& screens;
    RecoveryFlow& recovery;
    SettingsPanelModels& panel;
    QByteArray page;
    bool filled = false;
    std::optional<Choices> saving;
    std::optional<Choices> kept;
};
