/*
 * Turns the module's settings page into backup records and stores them, and guards a write with a
 * backup of the page it goes over. backUpPage describes the page in the journal entry first, then
 * keeps a copy, or for a damaged page hands over to goOnWithoutBackup, which asks through the
 * hooks. A copy that could not be stored refuses the write; a damaged page only raises a question.
 */
#include "pagebackups.h"

#include "backupstore.h"
#include "durablefile.h"
#include "operationjournal.h"
#include "sessiontexts.h"
#include "settingsblock.h"

PageBackups::PageBackups(
    const ModuleState& state, const OperationHooks& hooks, const OperationJournal& journal)
    : state(state)
    , hooks(hooks)
    , journal(journal)
{
}

BackupRecord PageBackups::backupOf(const QByteArray& page) const
{
    BackupRecord record;
    record.identifier = state.identifier;
    record.serial = state.serial;
    record.firmwareVersion = state.firmwareVersion;
    record.time = QDateTime::currentDateTimeUtc();
    record.page = page;
    // The car name is looked up only for a page of full size; any other size leaves it unset.
    if (page.size() == SettingsBlock::Size)
        record.carName = state.carName(
            SettingsBlock::carNumber(reinterpret_cast<const quint8*>(page.constData())));
    return record;
}

QString PageBackups::keep(const QByteArray& page, QString* notKept) const
{
    // An unidentified module or a damaged page stores nothing: an empty path comes back with
    // notKept untouched.
    if (!state.identified() || !SettingsBlock::isIntact(page))
        return QString();
    const BackupStore::Stored stored = BackupStore().store(backupOf(page));
    if (stored.outcome == BackupStore::Outcome::Failed) {
        qWarning("Backup not kept: %s", qPrintable(stored.message));
        if (notKept)
            *notKept = stored.message;
        return QString();
    }
    return stored.path;
}

OperationOutcome PageBackups::backUpPage(JournalEntry& entry) const
{
    journal.describePage(state.page, entry.carBefore, entry.settingsBefore);
    if (!SettingsBlock::isIntact(state.page))
        return goOnWithoutBackup(entry, SessionTexts::noBackupDamaged());
    QString notKept;
    OperationOutcome outcome;
    outcome.backupPath = keep(state.page, &notKept);
    // The module gave its page and no whole copy of it could be kept: it is not written over.
    if (outcome.backupPath.isEmpty())
        return OperationOutcome::refusal(OperationOutcome::Failure::BackupNotKept,
            SessionTexts::errorTitle(),
            SessionTexts::backupNotKeptText(notKept, DurableFile::fileSystemRefused()), false);
    entry.backupPath = outcome.backupPath;
    return outcome;
}

OperationOutcome PageBackups::goOnWithoutBackup(JournalEntry& entry, const QString& reason) const
{
    entry.noBackup = true;
    // withoutBackup is asked in preference to confirm; with neither set the answer is no and the
    // outcome is Declined, though noBackup is set either way, so the journal notes the missing
    // backup.
    const auto ask = hooks.withoutBackup ? hooks.withoutBackup : hooks.confirm;
    OperationOutcome outcome;
    if (!ask || !ask(SessionTexts::noBackupTitle(), SessionTexts::noBackupText(reason)))
        outcome = OperationOutcome::refusal(
            OperationOutcome::Failure::Declined, QString(), QString(), false);
    outcome.noBackup = true;
    return outcome;
}
