/*
 * Runs a restore of a backup file as a command session: start() pairs run(), for the session's
 * thread, with finished(), for the controller's. run() leaves the cases the restore itself refuses
 * to operations.restore(), reads the page if none is known, and asks the user with the difference
 * first. finished() shows a saved page on the panel as a read would.
 */
#include "restoreflow.h"

#include "backupfile.h"
#include "moduleoperations.h"
#include "protocolcodes.h"
#include "restoredifference.h"
#include "restoreplan.h"
#include "sessionhost.h"
#include "sessionscreens.h"
#include "settingsblock.h"
#include "settingsflow.h"
#include "settingspanelmodels.h"
#include "settingswrite.h"
#include "settingsreader.h"

#include <QFileInfo>

#include <utility>

RestoreFlow::RestoreFlow(
    SessionHost& host, SessionScreens& screens, SettingsFlow& settings, SettingsPanelModels& panel)
    : host(host)
    , screens(screens)
    , settings(settings)
    , panel(panel)
{
}

std::optional<bool> RestoreFlow::takeAnswer() { return std::exchange(answer, std::nullopt); }

SessionOperation RestoreFlow::start(const QString& path)
{
    return { [this, path](ModuleOperations& operations) { return run(operations, path); },
        [this](const OperationOutcome& outcome) { finished(outcome); } };
}

// Ends as a save ends; a restored page then shows on the panel as a read would show it.
void RestoreFlow::finished(const OperationOutcome& outcome)
{
    if (outcome.reports.isEmpty() || outcome.result().cmd != DoneSettingsSaved) {
        screens.showEnd(outcome);
        return;
    }
    const Result written = outcome.result();
    settings.pageSaved(written);
    settings.showPage(written);
    settings.forgetKept();
    panel.applyEnabling();
    emit screens.settingsWritten(SettingsWrite::ByRestore);
}

OperationOutcome RestoreFlow::run(ModuleOperations& operations, const QString& path)
{
    const BackupReading reading = BackupFile::read(path);
    // An unreadable file still goes to restoreFile(), so the refusal comes from the restore's own
    // reporting.
    if (!reading.ok())
        return operations.restoreFile(path);
    const BackupRecord& backup = reading.record;
    const QString source = QFileInfo(path).absoluteFilePath();
    const ModuleState& state = host.moduleState();
    const RestorePlan::Identity identity
        = RestorePlan::check(backup, state.identifier, state.serial);
    const quint16 car = backup.carNumber();
    // A car counts as unknown only once the database was read; car 0 means no car and is never
    // unknown.
    const bool carUnknown = state.databaseRead && car != 0 && !state.carNames.contains(car);
    if (identity == RestorePlan::Identity::OtherIdentifier || carUnknown)
        return operations.restore(backup, source);
    if (!state.pageKnown()) {
        const OperationOutcome read = operations.readSettings(SettingsReader::ReadSettingsOnly);
        if (!read.ok())
            return read;
    }
    // A damaged page gets no question: the restore decides what it can do with it.
    if (!SettingsBlock::isIntact(state.page))
        return operations.restore(backup, source);
    const bool otherSerial = identity == RestorePlan::Identity::OtherSerial;
    if (!ask(backup, state.page, otherSerial)) {
        OperationOutcome declined;
        declined.failure = OperationOutcome::Failure::Declined;
        return declined;
    }
    // The user already agreed to the other serial in the difference question; answer carries that
    // to the restore's own question through takeAnswer(), and is cleared afterwards so it cannot
    // answer a later one.
    if (otherSerial)
        answer = true;
    const OperationOutcome outcome = operations.restore(backup, source);
    answer.reset();
    return outcome;
}

bool RestoreFlow::ask(const BackupRecord& backup, const QByteArray& pageNow, bool otherSerial)
{
    const RestoreDifference difference(
        backup, pageNow, [this](quint16 number) { return host.carNameOf(number); });
    if (otherSerial) {
        return host.confirm(RestorePlan::otherSerialText(),
            RestorePlan::otherSerialHint(backup.serial, host.moduleState().serial)
                + QStringLiteral("\n\n") + difference.text());
    }
    return host.confirm(RestoreDifference::question(backup), difference.text());
}
