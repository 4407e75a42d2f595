#pragma once

#include "journalentry.h"
#include "modulestate.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the customer's installation report says: the module, the car and the fourteen settings
// as the job left them, what the job changed (against the page backed up before its first
// write), and what the technician fills in.
struct InstallationReport {
    QString identifier;
    QString serial;
    QString firmwareVersion;
    JournalEntry::Car car;
    QList<bool> settings; // the fourteen, as the module holds them
    // Which of the fourteen the car offers, by its functions in the module's car database; empty
    // when that is not known (a report from the journal, with no module).
    QList<bool> offered;
    // Before the job: the page of the job's first write, and the backup taken of it. The
    // backup's file name only: the report goes to the customer, its folder is the technician's.
    std::optional<JournalEntry::Car> carBefore;
    QList<bool> settingsBefore;
    QString backupBefore;
    // Every write of the job that reached the module (a firmware write too), oldest first; none
    // refused before it began.
    QList<JournalEntry> job;
    QDateTime date;
    QString programVersion;
    QString technician;
    QString workshop;
    QString vehicle;
    QString notes;

    // The module as this connection knows it: its identity, and the car and settings of the page
    // last read or read back, when there is one.
    void takeModule(const ModuleState& state);
    // The module's writes of the day of its last write, from the journal's history: the job.
    // Fills the "before" fields from the first of them.
    void takeJobFrom(const QList<JournalEntry>& history);
    // Fills the module and its page from the newest journal entry of this module that knows
    // them; false when the journal has none.
    bool takeStateFrom(const QList<JournalEntry>& history);
    bool settingChanged(int setting) const;
    // False only when the car is known not to offer it.
    bool settingOffered(int setting) const;
    bool carChanged() const;
};
