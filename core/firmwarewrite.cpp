#include "firmwarewrite.h"

#include "firmwarelibrary.h"
#include "firmwareprogress.h"
#include "firmwaretexts.h"
#include "firmwareverdict.h"
#include "moduleexchange.h"
#include "operationjournal.h"
#include "pagebackups.h"
#include "protocolcodes.h"
#include "sessiontexts.h"

#include <QFileInfo>
#include <QThread>

namespace {

using Failure = OperationOutcome::Failure;

OperationOutcome signatureRefused(const FirmwareSignature& signature)
{
    OperationOutcome outcome = OperationOutcome::refusal(
        Failure::FileRefused, signature.summary(), signature.refusalText(), true);
    outcome.kind = signature.refusalKind();
    return outcome;
}

} // namespace

FirmwareWrite::FirmwareWrite(ModuleExchange& exchange, ModuleState& state,
    const OperationHooks& hooks, const OperationJournal& journal, const PageBackups& backups)
    : exchange(exchange)
    , state(state)
    , hooks(hooks)
    , journal(journal)
    , backups(backups)
{
}

OperationOutcome FirmwareWrite::load(const CheckedFirmware& firmware)
{
    const FirmwareVerdict verdict(firmware, state.identifier);
    // A file that passes its CRC-32 and parses is kept, whoever it is for.
    if (verdict.loadReport() && verdict.loadReport()->cmd == DoneFirmwareLoaded)
        keepInLibrary(firmware);
    return verdict.outcome();
}

OperationOutcome FirmwareWrite::write(const CheckedFirmware& firmware)
{
    const FirmwareFacts& facts = firmware.facts();
    // Judged again: a caller may hand over bytes it never had approved.
    if (facts.parsed && facts.identifier != state.identifier) {
        return OperationOutcome::refusal(Failure::FileRefused, SessionTexts::otherDeviceTitle(),
            SessionTexts::chooseAnotherFile(), true);
    }
    if (firmware.usable() && !firmware.signature().writable()) {
        const OperationOutcome outcome = signatureRefused(firmware.signature());
        journal.recordFirmware(outcome, firmware);
        return outcome;
    }
    JournalEntry entry = journal.entryFor(JournalEntry::Operation::FirmwareWrite);
    entry.firmwareFile = QFileInfo(facts.path).fileName();
    entry.firmwareCrc = facts.crc;
    entry.firmwareSigner = facts.signature.journalText();
    state.beforeFirmware.reset();
    state.beforeFirmwarePath.clear();
    if (!firmware.usable()) {
        // Nothing is asked of the module for bytes that cannot be written.
        Result refusedFile;
        refusedFile.error = ErrFileOpen;
        refusedFile.cmd = CmdWriteData;
        OperationOutcome outcome = OperationOutcome::moduleFailure({ refusedFile });
        outcome.failure = Failure::FileRefused;
        journal.finish(entry, outcome);
        return outcome;
    }
    entry.firmwareFileVersion = facts.version.text();
    entry.firmwareSha256 = facts.sha256;
    entry.blocksTotal = facts.blocks;
    OperationOutcome before = askAboutCarDatabase(facts);
    // Kept before the module is touched: a write cut off finds its bytes there again.
    if (before.ok())
        keepInLibrary(firmware);
    if (before.ok())
        before = backUpBeforeWrite(entry);
    if (before.ok())
        before = OperationOutcome::withBackupOf(journal.beginWrite(entry), before);
    if (!before.ok()) {
        journal.finish(entry, before);
        return before;
    }
    OperationOutcome outcome = OperationOutcome::withBackupOf(send(firmware, entry), before);
    journal.finish(entry, outcome);
    return outcome;
}

OperationOutcome FirmwareWrite::send(const CheckedFirmware& firmware, JournalEntry& entry)
{
    FirmwareProgress progress(entry, firmware.facts().blocks);
    OperationOutcome outcome;
    outcome.reports = exchange.writeFirmware(
        firmware.image(), [&progress](quint8, qint32) { progress.report(); });
    // The erase takes the car database with it, and the new firmware may treat the page anew.
    state.page.clear();
    state.carNames.clear();
    state.carOffers.clear();
    state.databaseRead = false;
    if (!entry.id.isEmpty())
        entry.blocksWritten = progress.blocks();
    if (outcome.result().cmd == DoneFirmwareWritten) {
        checkVersionAfterWrite(outcome, firmware.facts(), entry);
        return outcome;
    }
    OperationOutcome failed = OperationOutcome::moduleFailure(outcome.reports);
    failed.firmwareCut = true;
    return failed;
}

// The module is asked what it runs now, in the same session: the journal keeps that, not what
// the file promised. A module that does not answer at once (it may be starting its new
// firmware) is given a moment and asked once more; when it still does not, the version is
// unknown and the next information read shows it.
void FirmwareWrite::checkVersionAfterWrite(
    OperationOutcome& outcome, const FirmwareFacts& facts, JournalEntry& entry)
{
    constexpr unsigned long AnswerPauseMs = 500;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            QThread::msleep(AnswerPauseMs);
        const QList<Result> reports = exchange.queryInfo();
        if (reports.isEmpty() || reports.last().cmd != DoneInfo)
            continue;
        exchange.takeInfo(reports.last());
        outcome.versionAfter = state.firmwareVersion;
        break;
    }
    entry.firmwareAfter = outcome.versionAfter;
    // Every block went in, but what the module runs is not known: neither a good write nor a
    // failed one until a later read tells.
    entry.unconfirmed = outcome.versionAfter.isEmpty();
    if (entry.unconfirmed)
        entry.errors << FirmwareTexts::versionNotConfirmedText();
    if (outcome.versionAfter.isEmpty())
        return;
    outcome.versionMatches = outcome.versionAfter == facts.version.text();
    if (!*outcome.versionMatches) {
        outcome.failure = Failure::Verify;
        outcome.title = FirmwareTexts::versionMismatchTitle();
        outcome.text
            = FirmwareTexts::versionMismatchText(facts.version.text(), outcome.versionAfter);
        outcome.warning = true;
    }
}

// The erase before every write clears the outer flash: a file that brings no car database
// leaves the module without one, which nobody may learn only afterwards.
OperationOutcome FirmwareWrite::askAboutCarDatabase(const FirmwareFacts& facts)
{
    if (facts.carDatabase())
        return OperationOutcome();
    const auto ask = hooks.withoutCarDatabase ? hooks.withoutCarDatabase : hooks.confirm;
    if (ask
        && ask(FirmwareTexts::noCarDatabaseTitle(),
            FirmwareTexts::noCarDatabaseText(QFileInfo(facts.path).fileName())))
        return OperationOutcome();
    return OperationOutcome::refusal(Failure::Declined, QString(), QString(), false);
}

void FirmwareWrite::keepInLibrary(const CheckedFirmware& firmware) const
{
    const FirmwareLibrary::Kept kept = FirmwareLibrary().keep(firmware);
    if (!kept.ok())
        qWarning("Firmware file not kept in the library: %s", qPrintable(kept.message));
}

// A module that cannot give its page is still written, once the user agrees: that is how one
// without firmware, or with its settings area refused, is brought back. One that merely failed
// to answer is not: its page may be there to keep.
OperationOutcome FirmwareWrite::backUpBeforeWrite(JournalEntry& entry)
{
    if (!state.settingsReadable)
        return backups.goOnWithoutBackup(entry, SessionTexts::noBackupRefused());
    const OperationOutcome read = exchange.readCurrentPage();
    if (!read.ok()) {
        if (read.result().error == ErrRejected)
            return backups.goOnWithoutBackup(entry, SessionTexts::noBackupRefused());
        return read;
    }
    const OperationOutcome before = backups.backUpPage(entry);
    if (before.ok() && !before.noBackup) {
        state.beforeFirmware = backups.backupOf(state.page);
        state.beforeFirmwarePath = before.backupPath;
    }
    return before;
}
