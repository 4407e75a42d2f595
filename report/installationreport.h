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
    // Before the job: the page of the job's first write, and the backup taken of it.
    std::optional<JournalEntry::Car> carBefore;
    QList<bool> settingsBefore;
    QString backupBefore;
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
    bool carChanged() const;
};
