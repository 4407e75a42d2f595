/*
 * Every user operation on a module goes through this class, and each runs to its end on the
 * calling thread. The constructor builds the exchange, the journal, the page backups, the page
 * writes and the firmware write on one ModuleState and one hooks object. info() and readSettings()
 * run their exchange here and write their own journal lines. Page writes, restores and firmware go
 * to PageWrites and FirmwareWrite.
 */
#include "moduleoperations.h"

#include "firmwarelibrary.h"
#include "firmwareversion.h"
#include "journal.h"
#include "protocolcodes.h"
#include "restoreplan.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsreader.h"

// The parts receive this->hooks, the member, because the parameter has been moved from by then;
// they are built in declaration order, so each one finds those it takes already built.
ModuleOperations::ModuleOperations(
    Loader& loader, hid_device* device, ModuleState& state, Hooks hooks)
    : state(state)
    , hooks(std::move(hooks))
    , exchange(loader, device, state, this->hooks)
    , journal(state, this->hooks)
    , backups(state, this->hooks, journal)
    , pages(exchange, state, this->hooks, journal, backups)
    , firmware(exchange, state, this->hooks, journal, backups)
{
}

// --- information ---

OperationOutcome ModuleOperations::info()
{
    OperationOutcome outcome;
    outcome.reports = exchange.queryInfo();
    // Stored before takeInfo() runs, so a change of module keeps the size this query found.
    state.outerFlashSize = exchange.outerFlashSize();
    QStringList errors;
    // Each report other than DoneInfo becomes one error text with its line breaks made spaces, so
    // every error takes one line in the journal.
    for (const Result& report : std::as_const(outcome.reports)) {
        if (report.cmd == DoneInfo)
            exchange.takeInfo(report);
        else
            errors << SessionTexts::failure(report.cmd, report.error).replace('\n', ' ');
    }
    if (outcome.result().cmd != DoneInfo) {
        // The failure fields are copied while the outcome keeps all reports and its journal entry
        // is still written below.
        const OperationOutcome failed = OperationOutcome::moduleFailure(outcome.reports);
        outcome.failure = failed.failure;
        outcome.title = failed.title;
        outcome.text = failed.text;
    }
    JournalEntry entry = journal.entryFor(JournalEntry::Operation::Info);
    entry.succeeded = outcome.ok();
    entry.errors = errors;
    QString error;
    // A failed journal write is only logged and does not change the outcome.
    if ((journalReads || !outcome.ok()) && !Journal().append(entry, &error))
        qWarning("Journal not written: %s", qPrintable(error));
    // Runs whether or not a line was written above.
    journal.closeUnfinished(outcome);
    return outcome;
}

std::optional<FirmwareFacts> ModuleOperations::newerFirmware() const
{
    const std::optional<FirmwareVersion> version = FirmwareVersion::fromText(state.firmwareVersion);
    // Gives nothing before the module is identified or when its version text does not parse.
    if (!state.identified() || !version)
        return std::nullopt;
    return FirmwareLibrary().newerThan(state.identifier, *version);
}

// --- settings ---

OperationOutcome ModuleOperations::readSettings(quint8 mode)
{
    JournalEntry entry = journal.entryFor(JournalEntry::Operation::SettingsRead);
    if (mode != SettingsReader::ReadSettingsOnly) {
        // Cleared before the read, so a failed database read leaves empty maps and databaseRead
        // false, not the last connection's cars.
        state.carNames.clear();
        state.carOffers.clear();
        state.databaseRead = false;
    }
    OperationOutcome outcome;
    outcome.reports = exchange.loadSettings(mode);
    if (outcome.result().cmd != DoneSettingsLoaded) {
        const QList<Result> reports = outcome.reports;
        outcome = OperationOutcome::moduleFailure(reports);
        journal.finish(entry, outcome);
        return outcome;
    }
    // Set only after the read succeeded.
    if (mode != SettingsReader::ReadSettingsOnly)
        state.databaseRead = true;
    // A database-only read leaves the page and backups as they were.
    if (mode != SettingsReader::ReadDatabaseOnly) {
        state.page = ModuleExchange::pageOf(outcome.result());
        journal.describePage(state.page, entry.carBefore, entry.settingsBefore);
        // The backup's path goes back in the outcome.
        outcome.backupPath = backups.keep(state.page);
    }
    // Failed reads were journaled above in any case.
    if (journalReads)
        journal.finish(entry, outcome);
    return outcome;
}

OperationOutcome ModuleOperations::save(
    const QList<bool>& settingsOn, std::optional<quint16> car, const QByteArray& builtFrom)
{
    return pages.save(settingsOn, car, builtFrom);
}

OperationOutcome ModuleOperations::savePage(const QByteArray& page, const QByteArray& builtFrom)
{
    return pages.savePage(page, builtFrom);
}

// --- restore ---

OperationOutcome ModuleOperations::restoreFile(const QString& path)
{
    return pages.restoreFile(path);
}

OperationOutcome ModuleOperations::restore(const BackupRecord& backup, const QString& source)
{
    return pages.restore(backup, source);
}

// --- firmware ---

OperationOutcome ModuleOperations::loadFirmware(const CheckedFirmware& checked)
{
    return firmware.load(checked);
}

OperationOutcome ModuleOperations::writeFirmware(const CheckedFirmware& checked)
{
    return firmware.write(checked);
}

std::optional<bool> ModuleOperations::changedSinceFirmwareWrite(OperationOutcome* outcome)
{
    // No read is made without a backup from before the firmware write.
    if (!state.beforeFirmware)
        return std::nullopt;
    // readSettings() replaces state.page, which is the page compared below.
    const OperationOutcome read = readSettings(SettingsReader::ReadSettingsOnly);
    if (outcome)
        *outcome = read;
    // A page that is not intact is not compared.
    if (!read.ok() || !SettingsBlock::isIntact(state.page))
        return std::nullopt;
    return RestorePlan::differs(*state.beforeFirmware, state.page);
}

// --- backups and the journal ---

BackupRecord ModuleOperations::backupOf(const QByteArray& page) const
{
    return backups.backupOf(page);
}

void ModuleOperations::record(
    JournalEntry::Operation operation, const OperationOutcome& outcome, const QString& file) const
{
    journal.record(operation, outcome, file);
}

void ModuleOperations::recordFirmware(
    const OperationOutcome& outcome, const CheckedFirmware& checked) const
{
    journal.recordFirmware(outcome, checked);
}
