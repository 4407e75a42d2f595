/*
 * Writes the settings page in a fixed chain: read the module's current page, back it up, for saves
 * confirm a page changed since builtFrom, leave the journal's start line, then write and read
 * back. save and savePage differ only in how the make callback turns the current page into the one
 * to write; restore first checks the backup's identity and car. The first failing step ends the
 * chain, its outcome carrying earlier backup facts through withBackupOf, and the save and restore
 * entry points then write the end line.
 */
#include "pagewrites.h"

#include "backupfile.h"
#include "moduleexchange.h"
#include "operationjournal.h"
#include "pagebackups.h"
#include "protocolcodes.h"
#include "restoreplan.h"
#include "sessiontexts.h"
#include "settingsblock.h"

#include <QFileInfo>

namespace {

using Failure = OperationOutcome::Failure;

} // namespace

PageWrites::PageWrites(ModuleExchange& exchange, ModuleState& state, const OperationHooks& hooks,
    const OperationJournal& journal, const PageBackups& backups)
    : exchange(exchange)
    , state(state)
    , hooks(hooks)
    , journal(journal)
    , backups(backups)
{
}

OperationOutcome PageWrites::save(
    const QList<bool>& settingsOn, std::optional<quint16> car, const QByteArray& builtFrom)
{
    // The callback works on a copy of state.page as the read just refreshed it, so the settings
    // are laid onto what the module holds now rather than onto builtFrom.
    return saveOnto(
        [&settingsOn, car](QByteArray& page) {
            SettingsBlock::assemble(reinterpret_cast<quint8*>(page.data()), settingsOn, car);
        },
        builtFrom);
}

OperationOutcome PageWrites::savePage(const QByteArray& page, const QByteArray& builtFrom)
{
    return saveOnto([&page](QByteArray& current) { current = page; }, builtFrom);
}

// The question before writing over a page another program changed, with what it changed.
QString PageWrites::pageChangedQuestion(const QByteArray& builtFrom) const
{
    const QString changes = SessionTexts::pageChangesText(builtFrom, state.page, state.carNames);
    if (changes.isEmpty())
        return SessionTexts::pageChangedText();
    return SessionTexts::pageChangedText() + QStringLiteral("\n\n") + changes;
}

OperationOutcome PageWrites::saveOnto(
    const std::function<void(QByteArray& page)>& make, const QByteArray& builtFrom)
{
    JournalEntry entry = journal.entryFor(JournalEntry::Operation::SettingsSave);
    OperationOutcome before = exchange.readCurrentPage();
    if (before.ok())
        before = backups.backUpPage(entry);
    // An empty builtFrom skips the comparison; a differing page needs OK from confirm, and without
    // that hook the save is refused as PageChanged while keeping the backup just taken.
    if (before.ok() && !builtFrom.isEmpty() && builtFrom != state.page
        && !(hooks.confirm
            && hooks.confirm(SessionTexts::pageChangedTitle(), pageChangedQuestion(builtFrom))))
        before = OperationOutcome::withBackupOf(
            OperationOutcome::refusal(Failure::PageChanged, QString(), QString(), false), before);
    // The start line comes only after the backup and the question, since from then on the journal
    // says the write began.
    if (before.ok())
        before = OperationOutcome::withBackupOf(journal.beginWrite(entry), before);
    // Refusals still get an end line; finish judges from the empty id and the failure kind whether
    // it reads as refused, so a Module failure of the read is not.
    if (!before.ok()) {
        journal.finish(entry, before);
        return before;
    }
    QByteArray page = state.page;
    make(page);
    const OperationOutcome outcome = OperationOutcome::withBackupOf(writePage(page, entry), before);
    journal.finish(entry, outcome);
    return outcome;
}

OperationOutcome PageWrites::writePage(const QByteArray& page, JournalEntry& entry)
{
    OperationOutcome outcome;
    outcome.reports = exchange.saveSettings(page);
    const Result last = outcome.result();
    // A verify error is still taken as a read-back: the state gets the page from its result even
    // though the outcome is a failure, while any other failure leaves the page unknown.
    const bool readBack = last.cmd == DoneSettingsSaved || last.error == ErrVerify;
    if (last.cmd != DoneSettingsSaved)
        outcome = OperationOutcome::moduleFailure(outcome.reports);
    if (!readBack) {
        // Whatever the module holds now is unknown: the next write reads it first.
        state.page.clear();
        return outcome;
    }
    state.page = ModuleExchange::pageOf(last);
    journal.describePage(state.page, entry.carAfter, entry.settingsAfter);
    // Each read-back page is kept as a backup too; a failure to store it is only logged by keep.
    backups.keep(state.page);
    return outcome;
}

OperationOutcome PageWrites::restoreFile(const QString& path)
{
    const BackupReading reading = BackupFile::read(path);
    const QString source = QFileInfo(path).absoluteFilePath();
    if (reading.ok())
        return restore(reading.record, source);
    JournalEntry entry = journal.entryFor(JournalEntry::Operation::Restore);
    entry.restoredFrom = source;
    const OperationOutcome outcome = OperationOutcome::refusal(
        Failure::BackupRefused, SessionTexts::backupRefusedTitle(), reading.message, false);
    journal.finish(entry, outcome);
    return outcome;
}

OperationOutcome PageWrites::restore(const BackupRecord& backup, const QString& source)
{
    JournalEntry entry = journal.entryFor(JournalEntry::Operation::Restore);
    entry.restoredFrom = source;
    const OperationOutcome outcome = restoreChecked(backup, entry);
    journal.finish(entry, outcome);
    return outcome;
}

OperationOutcome PageWrites::restoreChecked(const BackupRecord& backup, JournalEntry& entry)
{
    switch (RestorePlan::check(backup, state.identifier, state.serial)) {
    case RestorePlan::Identity::OtherIdentifier:
        return OperationOutcome::refusal(Failure::OtherDevice, RestorePlan::otherDeviceText(),
            RestorePlan::otherDeviceHint(), true);
    case RestorePlan::Identity::OtherSerial:
        // A backup of another serial number goes ahead only on the user's OK; no confirm hook
        // means Declined.
        if (!hooks.confirm
            || !hooks.confirm(RestorePlan::otherSerialText(),
                RestorePlan::otherSerialHint(backup.serial, state.serial)))
            return OperationOutcome::refusal(Failure::Declined, QString(), QString(), false);
        break;
    case RestorePlan::Identity::Same:
        break;
    }
    // Number 0 is a page without a chosen car, which the module takes as it is.
    const quint16 car = backup.carNumber();
    // The car check runs only when the car database was read in this connection; otherwise any car
    // number passes.
    if (state.databaseRead && car != 0 && !state.carNames.contains(car)) {
        return OperationOutcome::refusal(Failure::UnknownCar, SessionTexts::unknownCarTitle(),
            SessionTexts::unknownCarText(car), true);
    }
    // Onto the page as it is now: another program may have written it since it was read.
    const OperationOutcome read = exchange.readCurrentPage();
    if (!read.ok())
        return read;
    // An empty result from apply is refused as NoPage, and the entry still describes the page as
    // read, where intact.
    const QByteArray page = RestorePlan::apply(backup, state.page);
    if (page.isEmpty()) {
        journal.describePage(state.page, entry.carBefore, entry.settingsBefore);
        return OperationOutcome::refusal(
            Failure::NoPage, SessionTexts::noPageTitle(), SessionTexts::noPageText(), false);
    }
    // Refusals here return without finish, since restore() writes the end line for every path.
    OperationOutcome before = backups.backUpPage(entry);
    if (before.ok())
        before = OperationOutcome::withBackupOf(journal.beginWrite(entry), before);
    if (!before.ok())
        return before;
    return OperationOutcome::withBackupOf(writePage(page, entry), before);
}
