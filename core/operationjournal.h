#pragma once

#include "checkedfirmware.h"
#include "journalentry.h"
#include "modulestate.h"
#include "operationhooks.h"
#include "operationoutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// An operation's lines in the journal: the line made for the module as the state knows it, the
// start line a write leaves before the module is touched, the end line with how it went, and on
// an information read the writes to this module that began earlier and never ended.
class OperationJournal {
public:
    OperationJournal(const ModuleState& state, const OperationHooks& hooks);

    JournalEntry entryFor(JournalEntry::Operation operation) const;
    // The car and the fourteen settings of an intact page; nothing of a damaged one.
    void describePage(
        const QByteArray& page, std::optional<JournalEntry::Car>& car, QList<bool>& settings) const;
    // The end line: how the operation went, its backup, its errors.
    void finish(JournalEntry& entry, const OperationOutcome& outcome) const;
    // The last moment a stop can be honoured with nothing written; past it the journal says the
    // write began.
    OperationOutcome beginWrite(JournalEntry& entry) const;
    // After a successful information read: the writes to this module left unfinished are closed
    // (the outcome's `interrupted`), a firmware write found confirmed is said so, and one cut off
    // part-way is the outcome's `recovery`.
    void closeUnfinished(OperationOutcome& outcome) const;

    void record(JournalEntry::Operation operation, const OperationOutcome& outcome,
        const QString& file) const;
    void recordFirmware(const OperationOutcome& outcome, const CheckedFirmware& firmware) const;

private:
    // The identifier the journal knows the module by: none for a module without firmware.
    QString journalIdentifier() const;
    bool confirmWrite(const std::optional<JournalEntry>& lastWrite) const;

    const ModuleState& state;
    const OperationHooks& hooks;
};
