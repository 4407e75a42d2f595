#include "settingsflow.h"

#include "backupfile.h"
#include "buttoncode.h"
#include "moduleoperations.h"
#include "protocolcodes.h"
#include "recoveryflow.h"
#include "sessionhost.h"
#include "sessionscreens.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingspanelmodels.h"
#include "settingswrite.h"
#include "settingsreader.h"

#include <QCoreApplication>

#include <utility>

SettingsFlow::SettingsFlow(
    SessionHost& host, SessionScreens& screens, RecoveryFlow& recovery, SettingsPanelModels& panel)
    : host(host)
    , screens(screens)
    , recovery(recovery)
    , panel(panel)
{
}

void SettingsFlow::reset()
{
    page.clear();
    filled = false;
    reloadNeeded = true;
    reloadPending = false;
}

void SettingsFlow::panelFilled(const QByteArray& filledFrom)
{
    page = filledFrom;
    filled = true;
}

std::optional<quint8> SettingsFlow::dueButton() const
{
    return reloadPending ? std::optional<quint8>(ButtonCode::Settings) : std::nullopt;
}

std::optional<SettingsFlow::Choices> SettingsFlow::takeKept(const QString& serial)
{
    if (!kept || serial.isEmpty() || kept->serial != serial)
        return std::nullopt;
    return std::exchange(kept, std::nullopt);
}

std::optional<SessionOperation> SettingsFlow::startRead(quint8 functionality)
{
    if (!reloadNeeded) {
        emit screens.settingsShown();
        return std::nullopt;
    }
    panel.startCarList();
    return SessionOperation { [functionality](ModuleOperations& operations) {
                                 return operations.readSettings(functionality);
                             },
        [this](const OperationOutcome& outcome) { readFinished(outcome); } };
}

void SettingsFlow::readFinished(const OperationOutcome& outcome)
{
    if (outcome.reports.isEmpty() || outcome.result().cmd != DoneSettingsLoaded) {
        screens.showEnd(outcome);
        return;
    }
    showPage(outcome.result());
    const bool keptShown = showKeptChoices();
    // Also when the checked row did not change (no car before, no car now): the enabling must
    // follow the cars of this read.
    panel.applyEnabling();
    emit screens.sortCarListModel();
    emit screens.settingsShown();
    if (keptShown)
        emit screens.choicesKept();
}

void SettingsFlow::showPage(const Result& r)
{
    panelFilled(QByteArray(reinterpret_cast<const char*>(r.data), SettingsBlock::Size));
    if (panel.showPage(r.data))
        reloadNeeded = false;
}

// Choices a cut save kept for this module go over the page just read, as the user left them:
// the save then writes them onto that page.
bool SettingsFlow::showKeptChoices()
{
    const std::optional<Choices> choices = takeKept(host.moduleState().serial);
    if (!choices)
        return false;
    QByteArray shown = page;
    if (shown.size() != SettingsBlock::Size)
        shown = QByteArray(SettingsBlock::Size, char(0xFF));
    auto* block = reinterpret_cast<quint8*>(shown.data());
    SettingsBlock::assemble(block, choices->flags, choices->car);
    SettingsBlock::seal(block);
    panel.showPage(block);
    return true;
}

void SettingsFlow::pageSaved(const Result& written)
{
    panelFilled(QByteArray(reinterpret_cast<const char*>(written.data), SettingsBlock::Size));
    reloadNeeded = true;
    emit screens.settingsSaved();
}

std::optional<SessionOperation> SettingsFlow::startSave(ModuleState& state)
{
    // Choices made on another module's page, or on none, are not written to this one.
    if (!filled)
        return std::nullopt;
    QList<bool> flags;
    std::optional<quint16> car;
    panel.choices(flags, car);
    const QByteArray builtFrom = page;
    saveBegins({ state.serial, flags, car });
    return SessionOperation { [&state, flags, car, builtFrom](ModuleOperations& operations) {
                                 return save(operations, state, flags, car, builtFrom);
                             },
        [this](const OperationOutcome& outcome) { saveFinished(outcome); } };
}

// A failed write keeps the user on the panel with his choices; a save that went in is said.
void SettingsFlow::saveFinished(const OperationOutcome& outcome)
{
    if (saveFailureShown(outcome)) {
        emit screens.panelIdle();
        return;
    }
    if (outcome.reports.isEmpty() || outcome.result().cmd != DoneSettingsSaved) {
        screens.showEnd(outcome);
        return;
    }
    pageSaved(outcome.result());
    forgetKept();
    emit screens.settingsWritten(SettingsWrite::BySave);
}

OperationOutcome SettingsFlow::save(ModuleOperations& operations, const ModuleState& state,
    const QList<bool>& flags, std::optional<quint16> car, const QByteArray& builtFrom)
{
    OperationOutcome outcome = operations.save(flags, car, builtFrom);
    if (outcome.failure == OperationOutcome::Failure::Module && !outcome.reports.isEmpty())
        tellWhatTheModuleHolds(operations, state, outcome);
    return outcome;
}

// Another program wrote the page since the panel read it, and the user chose not to write over
// it: the panel is filled anew from the module.
bool SettingsFlow::saveFailureShown(const OperationOutcome& outcome)
{
    using Failure = OperationOutcome::Failure;
    const std::optional<Choices> attempted = std::exchange(saving, std::nullopt);
    if (outcome.failure == Failure::PageChanged) {
        reloadNeeded = true;
        reloadPending = true;
    }
    // A write that failed may have changed the page itself: the next save is not to take that
    // for another program's change.
    if (outcome.failure == Failure::Module || outcome.failure == Failure::Verify)
        forgetPanelPage();
    if (outcome.failure != Failure::Module || outcome.reports.isEmpty())
        return false;
    // The text says what the module holds now and where the choices are; a save is a write,
    // cut off if the module left. The panel closes with the module, so a cut save's choices are
    // kept for the module's return rather than left on the panel.
    const QString cut = recovery.cutWriteNote(true, false);
    QString choicesNote;
    if (!cut.isEmpty() && attempted && !attempted->serial.isEmpty()) {
        kept = attempted;
        choicesNote = QCoreApplication::translate("SettingsFlow",
            "Выбранные автомобиль и настройки не потеряны: когда модуль %1 снова будет "
            "подключен, откройте «Настройки» — они будут на панели, останется нажать "
            "«Сохранить».")
                          .arg(attempted->serial);
    } else if (!outcome.backupPath.isEmpty()) {
        // Said where the module was read back after the failure: the panel is this module's.
        choicesNote = QCoreApplication::translate("SettingsFlow",
            "Выбранные автомобиль и настройки остались на панели; нажмите «Сохранить» еще раз.");
    }
    // After the note on what the module holds, in its paragraph; without one, a paragraph.
    const QString separator
        = outcome.backupPath.isEmpty() ? QStringLiteral("\n\n") : QStringLiteral(" ");
    host.askUser(SessionHost::MessageError, SessionTexts::errorTitle(),
        outcome.text + (choicesNote.isEmpty() ? QString() : separator + choicesNote) + cut);
    return true;
}

void SettingsFlow::tellWhatTheModuleHolds(
    ModuleOperations& operations, const ModuleState& state, OperationOutcome& outcome)
{
    // Without a backup the write was never begun, or there is nothing to compare with.
    if (outcome.backupPath.isEmpty())
        return;
    const BackupReading before = BackupFile::read(outcome.backupPath);
    const OperationOutcome read = operations.readSettings(SettingsReader::ReadSettingsOnly);
    QString note;
    if (!read.ok() || !before.ok()) {
        note = QCoreApplication::translate("SettingsFlow",
            "Прочитать настройки модуля после ошибки не удалось: неизвестно, изменились ли они.");
    } else if (state.page == before.record.page) {
        note = QCoreApplication::translate("SettingsFlow",
            "Модуль не изменен: прочитанные из него настройки те же, что до записи.");
    } else {
        note = QCoreApplication::translate("SettingsFlow",
            "Настройки в модуле изменились, но не совпадают с выбранными: запись прервана.");
    }
    outcome.text += QStringLiteral("\n\n") + note;
}
