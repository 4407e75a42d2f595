#include "operationjournal.h"

#include "firmwarecheck.h"
#include "firmwarerecovery.h"
#include "firmwareversion.h"
#include "journal.h"
#include "sessiontexts.h"
#include "settingsblock.h"

#include <QFileInfo>

namespace {

using Failure = OperationOutcome::Failure;

const quint8* bytes(const QByteArray& page)
{
    return reinterpret_cast<const quint8*>(page.constData());
}

} // namespace

OperationJournal::OperationJournal(const ModuleState& state, const OperationHooks& hooks)
    : state(state)
    , hooks(hooks)
{
}

JournalEntry OperationJournal::entryFor(JournalEntry::Operation operation) const
{
    JournalEntry entry;
    entry.time = QDateTime::currentDateTimeUtc();
    entry.operation = operation;
    entry.identifier = state.identifier;
    entry.serial = state.serial;
    entry.firmwareBefore = state.firmwareVersion;
    return entry;
}

void OperationJournal::describePage(
    const QByteArray& page, std::optional<JournalEntry::Car>& car, QList<bool>& settings) const
{
    if (!SettingsBlock::isIntact(page))
        return;
    const quint16 number = SettingsBlock::carNumber(bytes(page));
    car = JournalEntry::Car { number, state.carName(number) };
    settings.clear();
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        settings << SettingsBlock::isOn(bytes(page), k);
}

void OperationJournal::finish(JournalEntry& entry, const OperationOutcome& outcome) const
{
    entry.unconfirmed = entry.unconfirmed && outcome.ok();
    entry.succeeded = outcome.ok() && !entry.unconfirmed;
    // Nothing was begun: the line says the write was refused, not that the module failed it.
    entry.refused = JournalEntry::writes(entry.operation) && !outcome.ok() && entry.id.isEmpty()
        && outcome.failure != Failure::Module && outcome.failure != Failure::Verify
        && outcome.failure != Failure::Busy;
    if (!outcome.ok() && !outcome.errorLine().isEmpty())
        entry.errors << outcome.errorLine();
    if (!outcome.backupPath.isEmpty())
        entry.backupPath = outcome.backupPath;
    entry.noBackup = entry.noBackup || outcome.noBackup;
    QString error;
    if (!Journal().append(entry, &error))
        qWarning("Journal not written: %s", qPrintable(error));
}

// A crash in the middle leaves a trace of what was being written and with which backup.
OperationOutcome OperationJournal::beginWrite(JournalEntry& entry) const
{
    if (hooks.cancelled && hooks.cancelled())
        return OperationOutcome::refusal(
            Failure::Interrupted, QString(), SessionTexts::writeCancelled(), false);
    entry.id = Journal::newId();
    entry.stage = JournalEntry::Stage::Started;
    Journal::markRunning(entry);
    QString error;
    // The start line holds the room of the lines that follow it: a disk that fills up during
    // the write cannot leave a write that ended looking cut off at the next arrival.
    const bool started = Journal().appendKeepingRoom(entry, Journal::RoomForAWrite, &error);
    entry.stage = JournalEntry::Stage::Ended;
    Journal::clearRunning(entry);
    // Without its start line (or the room for its end) a write cut off would pass unseen, or
    // one that ended be told as cut off: a full disk refuses the write as it refuses one
    // without its backup.
    if (!started) {
        entry.id.clear();
        return OperationOutcome::refusal(Failure::JournalNotKept, SessionTexts::errorTitle(),
            SessionTexts::journalNotKeptText(error), false);
    }
    return OperationOutcome();
}

// Whoever holds the module now is the only one who could be writing it: a write to it that
// began and never ended was cut off.
void OperationJournal::closeUnfinished(OperationOutcome& outcome) const
{
    const QString identifier = journalIdentifier();
    if (!outcome.ok() || !state.identified() || (identifier.isEmpty() && state.serial.isEmpty()))
        return;
    QString error;
    const Journal journal;
    // Read once: the journal of a busy bench is long, and every command reads it here.
    const QList<JournalEntry> lines = journal.read().entries;
    outcome.interrupted = journal.closeUnfinished(lines, identifier, state.serial, &error);
    if (!error.isEmpty())
        qWarning("Journal not written: %s", qPrintable(error));
    const std::optional<JournalEntry> lastWrite
        = Journal::lastWrite(lines, identifier, state.serial);
    if (!confirmWrite(lastWrite))
        outcome.recovery = FirmwareRecovery::of(lastWrite);
}

// A firmware write the module did not confirm after it, now found running the file's version:
// the journal gets a line of that write that says so. True when it was confirmed here.
bool OperationJournal::confirmWrite(const std::optional<JournalEntry>& lastWrite) const
{
    if (!lastWrite || lastWrite->operation != JournalEntry::Operation::FirmwareWrite
        || lastWrite->stage != JournalEntry::Stage::Ended || !lastWrite->unconfirmed
        || lastWrite->firmwareFileVersion.isEmpty()
        || lastWrite->firmwareFileVersion != state.firmwareVersion)
        return false;
    JournalEntry confirmation = *lastWrite;
    confirmation.lineId.clear();
    confirmation.unconfirmed = false;
    confirmation.confirmed = true;
    confirmation.succeeded = true;
    confirmation.firmwareAfter = state.firmwareVersion;
    confirmation.errors.clear();
    QString error;
    if (!Journal().append(confirmation, &error))
        qWarning("Journal not written: %s", qPrintable(error));
    return true;
}

// A module without firmware answers through what is left in it, whose identifier may be none
// of its own; its serial number still names it.
QString OperationJournal::journalIdentifier() const
{
    const std::optional<FirmwareVersion> version = FirmwareVersion::fromText(state.firmwareVersion);
    return version && version->none() ? QString() : state.identifier;
}

void OperationJournal::record(
    JournalEntry::Operation operation, const OperationOutcome& outcome, const QString& file) const
{
    JournalEntry entry = entryFor(operation);
    describePage(state.page, entry.carBefore, entry.settingsBefore);
    switch (operation) {
    case JournalEntry::Operation::FirmwareWrite:
        entry.firmwareFile = QFileInfo(file).fileName();
        if (QFileInfo(file).isFile())
            entry.firmwareCrc = FirmwareCheck::fileCrc(file);
        break;
    case JournalEntry::Operation::Restore:
        entry.restoredFrom = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
        break;
    case JournalEntry::Operation::Backup:
        entry.backupPath = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
        break;
    default:
        break;
    }
    finish(entry, outcome);
}

void OperationJournal::recordFirmware(
    const OperationOutcome& outcome, const CheckedFirmware& firmware) const
{
    const FirmwareFacts& facts = firmware.facts();
    JournalEntry entry = entryFor(JournalEntry::Operation::FirmwareWrite);
    describePage(state.page, entry.carBefore, entry.settingsBefore);
    entry.firmwareFile = QFileInfo(facts.path).fileName();
    if (facts.size > 0)
        entry.firmwareCrc = facts.crc;
    if (facts.parsed)
        entry.firmwareFileVersion = facts.version.text();
    entry.firmwareSha256 = facts.sha256;
    if (facts.size > 0)
        entry.firmwareSigner = facts.signature.journalText();
    finish(entry, outcome);
}
