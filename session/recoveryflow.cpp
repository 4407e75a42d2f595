/*
 * Tracks writes that did not finish and tells the user of them after a module read. cutWriteNote()
 * records a write cut off while no module is on the bus. moduleRead() later reminds of it, shows
 * interrupted journal entries and offers a cut firmware write. A confirmed offer waits in
 * firmware, reported by dueButton(), until take() hands it over.
 */
#include "recoveryflow.h"

#include "buttoncode.h"
#include "firmwaretexts.h"
#include "modulecounter.h"
#include "sessionhost.h"
#include "sessiontexts.h"

#include <utility>

RecoveryFlow::RecoveryFlow(SessionHost& host)
    : host(host)
{
}

void RecoveryFlow::reset() { firmware.reset(); }

QString RecoveryFlow::cutWriteNote(bool writeSession, bool firmwareWrite)
{
    if (!writeSession)
        return QString();
    // A module still on the bus means the write was refused rather than cut, so no note is added
    // and nothing is recorded.
    if (ModuleCounter::enumerateModules().modules > 0)
        return QString();
    const InterruptionTexts::Write write
        = firmwareWrite ? InterruptionTexts::Write::Firmware : InterruptionTexts::Write::Settings;
    cutWrite = write;
    return QStringLiteral("\n\n") + InterruptionTexts::explanation(write);
}

void RecoveryFlow::moduleRead(const OperationOutcome& outcome, bool identified)
{
    if (identified) {
        // A firmware write cut off by the unplug is told by the offer to write it again.
        if (!(outcome.recovery && cutWrite == InterruptionTexts::Write::Firmware))
            remindCutWrite();
        // The cut write is dropped only after a successful identification; a failed read keeps it
        // for the next one.
        cutWrite.reset();
    }
    showUnfinished(outcome);
    if (outcome.recovery)
        offer(*outcome.recovery);
}

std::optional<CheckedFirmware> RecoveryFlow::take()
{
    // std::exchange hands the file over and empties the slot, so a second take() gets nothing and
    // pending() turns false.
    return std::exchange(firmware, std::nullopt);
}

std::optional<quint8> RecoveryFlow::dueButton() const
{
    return pending() ? std::optional<quint8>(ButtonCode::LibraryFirmware) : std::nullopt;
}

void RecoveryFlow::remindCutWrite()
{
    if (!cutWrite)
        return;
    const InterruptionTexts::Write write = *cutWrite;
    cutWrite.reset();
    host.askUser(SessionHost::MessageWarning, InterruptionTexts::reminderTitle(),
        InterruptionTexts::reminderText(write));
}

// The module may hold half of each. Said once: the journal now calls them interrupted. A cut
// firmware write is told by its offer instead.
void RecoveryFlow::showUnfinished(const OperationOutcome& outcome)
{
    for (const JournalEntry& entry : outcome.interrupted) {
        // The entry the firmware offer describes is told by offer() instead, so it is not shown
        // twice.
        if (outcome.recovery && outcome.recovery->write.id == entry.id)
            continue;
        host.askUser(SessionHost::MessageWarning, SessionTexts::interruptedTitle(),
            SessionTexts::interruptedText(SessionTexts::operationText(entry.operation),
                SessionTexts::timeText(entry.time), entry.firmwareFile,
                entry.backupPath.isEmpty()
                    ? QString()
                    : SessionTexts::backupText(entry.backupPath, SessionTexts::BackupFile::Path)));
    }
}

// What happened, and the same file again at one click when the library has it.
void RecoveryFlow::offer(const FirmwareRecovery& recovery)
{
    const QString text
        = FirmwareTexts::recoveryText(recovery, SessionTexts::timeText(recovery.write.time));
    // Without a file the library can supply, only a warning is shown: signerLost picks the text
    // naming the signer, otherwise the text naming the file and its SHA-256.
    if (!recovery.file) {
        host.askUser(SessionHost::MessageWarning, FirmwareTexts::recoveryTitle(),
            text + QStringLiteral("\n\n")
                + (recovery.signerLost
                        ? FirmwareTexts::recoverySignerLost(
                            recovery.write.firmwareFile, recovery.write.firmwareSigner)
                        : FirmwareTexts::recoveryFileMissing(recovery.write.firmwareFile,
                            QString::fromLatin1(recovery.write.firmwareSha256))));
        return;
    }
    if (!host.confirm(FirmwareTexts::recoveryTitle(),
            text + QStringLiteral("\n\n") + FirmwareTexts::recoveryQuestion()))
        return;
    firmware = recovery.file;
}
