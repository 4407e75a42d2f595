#include "sessionresults.h"

#include "afterwritecheck.h"
#include "arrivalflow.h"
#include "deviceinfo.h"
#include "firmwareflow.h"
#include "protocolcodes.h"
#include "recoveryflow.h"
#include "sessionhost.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsflow.h"
#include "settingspanelmodels.h"

#include <QByteArray>

SessionResults::SessionResults(SessionHost& host, SessionFlows flows)
    : host(host)
    , flows(flows)
{
}

void SessionResults::sessionStarted(bool write, bool firmwareWrite)
{
    writeSession = write;
    firmwareWriteSession = firmwareWrite;
}

OperationOutcome SessionResults::nothingDone()
{
    OperationOutcome nothing;
    Result done;
    done.cmd = DoneNothing;
    nothing.reports << done;
    return nothing;
}

void SessionResults::receiveOutcome(const OperationOutcome& outcome)
{
    if (outcome.reports.isEmpty()) {
        showRefusal(outcome);
        return;
    }
    receiveResult(outcome.reports.last());
}

// A file the module's checks passed but the bench's signature policy refuses: shown, then refused.
void SessionResults::receiveFirmwareLoaded(const OperationOutcome& outcome)
{
    if (outcome.kind.isEmpty() || outcome.reports.isEmpty()) {
        receiveOutcome(outcome);
        return;
    }
    flows.firmware.refuseSignature(outcome);
}

// A query whose probe could not be sent reports twice; each report is shown as it came.
void SessionResults::receiveInfo(const OperationOutcome& outcome)
{
    for (const Result& report : outcome.reports)
        receiveResult(report);
    if (outcome.result().cmd == DoneInfo) {
        const ModuleState& state = host.moduleState();
        emit moduleIdentity(state.identifier, state.serial);
        emit firmwareAvailable(
            outcome.newerFirmware ? outcome.newerFirmware->version.text() : QString(),
            outcome.newerFirmware ? outcome.newerFirmware->path : QString());
    }
    flows.recovery.moduleRead(outcome, outcome.result().cmd == DoneInfo);
}

// A failed write keeps the user on the panel with his choices; a save that went in is said.
void SessionResults::receiveSaved(const OperationOutcome& outcome)
{
    if (flows.settings.saveEnded(outcome) == SettingsFlow::SaveEnd::FailureShown) {
        emit panelIdle();
        return;
    }
    receiveOutcome(outcome);
    if (outcome.result().cmd == DoneSettingsSaved) {
        flows.settings.forgetKept();
        emit settingsWritten(WrittenBySave);
    }
}

// Ends as a save ends; a restored page then shows on the panel as a read would show it.
void SessionResults::receiveRestore(const OperationOutcome& outcome)
{
    receiveOutcome(outcome);
    if (outcome.result().cmd != DoneSettingsSaved)
        return;
    takeSettings(outcome.result());
    flows.settings.forgetKept();
    flows.panel.applyEnabling();
    emit settingsWritten(WrittenByRestore);
}

// A module that reports another version than the file's after the write is told at once. The
// panel says how the write ended, failed or checked, before any box covers it: the box explains
// what the panel already shows.
void SessionResults::receiveFirmwareWritten(const OperationOutcome& outcome)
{
    if (outcome.failure == OperationOutcome::Failure::FileRefused && outcome.reports.isEmpty()) {
        flows.firmware.refuse(outcome);
        receiveOutcome(nothingDone());
        return;
    }
    receiveOutcome(outcome);
    const bool written = outcome.result().cmd == DoneFirmwareWritten;
    if (written && outcome.failure == OperationOutcome::Failure::Verify) {
        // The version the module reported is shown at once, not after the next read: the
        // panel's "in the module" agrees with the box.
        emit writeQml(QStringLiteral("deviceText"), QStringLiteral("text"), outcome.versionAfter);
        emit firmwareNotTaken(outcome.text);
        host.askUser(SessionHost::MessageWarning, outcome.title, outcome.text);
    } else if (written && outcome.versionMatches.value_or(false)) {
        emit firmwareChecked(outcome.versionAfter);
    }
    flows.afterWrite.firmwareWriteEnded(written);
}

// Nothing to show unless a restore was offered and taken; then the panel follows the page.
void SessionResults::receiveAfterFirmware(const OperationOutcome& outcome)
{
    const Result last = outcome.result();
    if (!outcome.ok() && !outcome.text.isEmpty()) {
        host.askUser(outcome.warning ? SessionHost::MessageWarning : SessionHost::MessageError,
            outcome.title, outcome.text);
    } else if (last.cmd == DoneSettingsSaved) {
        takeSettings(last);
        flows.panel.applyEnabling();
        emit settingsWritten(WrittenAfterFirmware);
    }
}

// A refusal before the module was asked anything: its box (none when the user declined), and
// the screens back where a failed save leaves them.
void SessionResults::showRefusal(const OperationOutcome& outcome)
{
    if (!outcome.text.isEmpty() || !outcome.title.isEmpty()) {
        host.askUser(outcome.warning ? SessionHost::MessageWarning : SessionHost::MessageError,
            outcome.title, outcome.text);
    }
    // The user stays on the panel he refused or was refused from.
    emit panelIdle();
}

void SessionResults::receiveResult(const Result& r)
{
    switch (r.cmd) {
    case DoneSettingsLoaded: {
        takeSettings(r);
        const bool keptShown = showKeptChoices();
        // Also when the checked row did not change (no car before, no car now): the enabling
        // must follow the cars of this read.
        flows.panel.applyEnabling();
        emit sortCarListModel();
        emit settingsShown();
        if (keptShown)
            emit choicesKept();
        break;
    }
    case DoneSettingsSaved:
        flows.settings.panelFilled(
            QByteArray(reinterpret_cast<const char*>(r.data), SettingsBlock::Size));
        flows.settings.reloadNeeded = true;
        emit settingsSaved();
        break;
    case DoneFirmwareLoaded:
        flows.firmware.loaded(r);
        break;
    case DoneFirmwareWritten:
        firmwareWritten();
        break;
    case DoneNothing:
        emit panelIdle();
        break;
    case DoneInfo:
        showDeviceInfo(r);
        break;
    default:
        showFailure(r);
        break;
    }
}

void SessionResults::showDeviceInfo(const Result& r)
{
    const quint32 revision = DeviceInfo::revision(r.data);
    flows.firmware.deviceId = DeviceInfo::identifier(r.data);
    flows.arrival.identified(DeviceInfo::functionality(r.data));
    emit setQmlFunctionality(flows.arrival.functionality());
    emit writeQml(QStringLiteral("deviceText"), QStringLiteral("text"),
        DeviceInfo::versionText(r.data[0], r.data[1], revision));
    emit writeQml(
        QStringLiteral("serialText"), QStringLiteral("text"), DeviceInfo::serialOnScreen(r.data));
}

void SessionResults::showFailure(const Result& r)
{
    host.askUser(SessionHost::MessageError, SessionTexts::errorTitle(),
        SessionTexts::failure(r.cmd, r.error)
            + flows.recovery.cutWriteNote(writeSession, firmwareWriteSession));
    emit formEnabled();
    emit panelIdle();
}

// The panel shows the page; a page whose check failed leaves it to be read anew.
void SessionResults::takeSettings(const Result& r)
{
    flows.settings.panelFilled(
        QByteArray(reinterpret_cast<const char*>(r.data), SettingsBlock::Size));
    if (flows.panel.showPage(r.data))
        flows.settings.reloadNeeded = false;
}

// Choices a cut save kept for this module go over the page just read, as the user left them:
// the save then writes them onto that page.
bool SessionResults::showKeptChoices()
{
    const std::optional<SettingsFlow::Choices> kept
        = flows.settings.takeKept(host.moduleState().serial);
    if (!kept)
        return false;
    QByteArray page = flows.settings.panelPage();
    if (page.size() != SettingsBlock::Size)
        page = QByteArray(SettingsBlock::Size, char(0xFF));
    auto* block = reinterpret_cast<quint8*>(page.data());
    SettingsBlock::assemble(block, kept->flags, kept->car);
    SettingsBlock::seal(block);
    flows.panel.showPage(block);
    return true;
}

void SessionResults::firmwareWritten()
{
    flows.settings.reloadNeeded = true;
    // The next poll tick after this session reads the new firmware's information.
    flows.arrival.setInfoDue(true);
    emit firmwareSaved();
}
