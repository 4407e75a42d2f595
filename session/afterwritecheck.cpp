/*
 * The check that follows a firmware write. firmwareWriteEnded marks it due, and dueButton then
 * offers AfterFirmware to the poll. start pairs run, on the session thread, with finished for
 * afterwards. run offers to put back the pre-write backup when the page changed, and finished
 * shows either a box or the page put back.
 */
#include "afterwritecheck.h"

#include "buttoncode.h"
#include "moduleoperations.h"
#include "protocolcodes.h"
#include "restoredifference.h"
#include "sessionhost.h"
#include "sessionscreens.h"
#include "sessiontexts.h"
#include "settingsflow.h"
#include "settingspanelmodels.h"
#include "settingswrite.h"

AfterWriteCheck::AfterWriteCheck(
    SessionHost& host, SessionScreens& screens, SettingsFlow& settings, SettingsPanelModels& panel)
    : host(host)
    , screens(screens)
    , settings(settings)
    , panel(panel)
{
}

void AfterWriteCheck::firmwareWriteEnded(bool written)
{
    // Assigned rather than set, so a failed write or a missing backup also clears a check left due
    // earlier.
    due = written && host.moduleState().beforeFirmware.has_value();
}

std::optional<quint8> AfterWriteCheck::dueButton() const
{
    return due ? std::optional<quint8>(ButtonCode::AfterFirmware) : std::nullopt;
}

SessionOperation AfterWriteCheck::start()
{
    return { [this](ModuleOperations& operations) { return run(operations); },
        [this](const OperationOutcome& outcome) { finished(outcome); } };
}

// Nothing to show unless a restore was offered and taken; then the panel follows the page.
void AfterWriteCheck::finished(const OperationOutcome& outcome)
{
    const Result last = outcome.result();
    // A failure without text shows no box; the page follows only when the last report is
    // DoneSettingsSaved.
    if (!outcome.ok() && !outcome.text.isEmpty()) {
        host.askUser(outcome.warning ? SessionHost::MessageWarning : SessionHost::MessageError,
            outcome.title, outcome.text);
    } else if (last.cmd == DoneSettingsSaved) {
        settings.showPage(last);
        panel.applyEnabling();
        emit screens.settingsWritten(SettingsWrite::AfterFirmware);
    }
}

OperationOutcome AfterWriteCheck::run(ModuleOperations& operations)
{
    const ModuleState& state = host.moduleState();
    if (!state.settingsReadable || !state.beforeFirmware)
        return OperationOutcome();
    const std::optional<bool> changed = operations.changedSinceFirmwareWrite();
    // An unanswered query and an unchanged page both end quietly, with the empty outcome that
    // finished ignores.
    if (!changed || !*changed)
        return OperationOutcome();
    const BackupRecord backup = *state.beforeFirmware;
    const RestoreDifference difference(
        backup, state.page, [this](quint16 number) { return host.carNameOf(number); });
    // Declining the offer writes nothing and returns the empty outcome.
    if (!host.confirm(SessionTexts::offerRestoreTitle(),
            SessionTexts::offerRestoreText(SessionTexts::timeText(backup.time))
                + QStringLiteral("\n\n") + difference.text()))
        return OperationOutcome();
    return operations.restore(backup, state.beforeFirmwarePath);
}
