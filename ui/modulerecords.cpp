/*
 * Keeps the connected module's identifier and serial, and reads its backups and history fresh from
 * the data folder on each call.
 */
#include "modulerecords.h"

#include "backuplisting.h"
#include "backupstore.h"
#include "historylisting.h"
#include "journal.h"

void ModuleRecords::setModule(const QString& identifier, const QString& serial)
{
    moduleIdentifier = identifier;
    moduleSerial = serial;
}

QString ModuleRecords::identifier() const { return moduleIdentifier; }

QString ModuleRecords::serial() const { return moduleSerial; }

QVariantList ModuleRecords::backups() const
{
    return BackupListing::rows(BackupStore(), moduleIdentifier, moduleSerial);
}

QVariantList ModuleRecords::history()
{
    const Journal::Reading reading = Journal().read();
    // This is set as a side effect, so historyUnreadable() reflects only the latest history() call
    // and is empty before the first one.
    unreadableJournals = HistoryListing::unreadableText(reading.unreadableFiles);
    return HistoryListing::rows(Journal::history(reading.entries), moduleIdentifier, moduleSerial);
}

QString ModuleRecords::historyUnreadable() const { return unreadableJournals; }
