#pragma once

#include <QString>
#include <QVariantList>

// What the data folder keeps of the module now connected, for the restore list and the history
// panel: nothing while no module is identified.
class ModuleRecords {
public:
    void setModule(const QString& identifier, const QString& serial);
    QString identifier() const;
    QString serial() const;

    // The module's backups (rows of BackupListing), newest first.
    QVariantList backups() const;
    // The module's journal (rows of HistoryListing), newest first, from every machine that
    // shares the data folder.
    QVariantList history();
    // The journals the last history() could not read, each with its reason, as one line.
    QString historyUnreadable() const;

private:
    QString moduleIdentifier;
    QString moduleSerial;
    QString unreadableJournals;
};
