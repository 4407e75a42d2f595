#pragma once

#include "backuprecord.h"
#include "journalentry.h"
#include "modulestate.h"
#include "operationhooks.h"
#include "operationoutcome.h"

#include <QByteArray>
#include <QString>

class OperationJournal;

// The settings-page backups an operation keeps: of every whole page read, and of the page a
// write is about to go over, which must be kept before the write may begin.
class PageBackups {
public:
    PageBackups(
        const ModuleState& state, const OperationHooks& hooks, const OperationJournal& journal);

    // The backup the module's state makes of the page now.
    BackupRecord backupOf(const QByteArray& page) const;
    // The path of the backup that holds the page, or empty when none could be kept: the module
    // is not identified, or the page is damaged (it would restore nothing), or the backup could
    // not be written (`notKept` then receives why).
    QString keep(const QByteArray& page, QString* notKept = nullptr) const;
    // The page just read, kept as a backup before it is written over. A page that is erased or
    // damaged has nothing to keep: the write goes on only when the user agrees.
    OperationOutcome backUpPage(JournalEntry& entry) const;
    // The user is asked whether the write goes on without a backup, for `reason`.
    OperationOutcome goOnWithoutBackup(JournalEntry& entry, const QString& reason) const;

private:
    const ModuleState& state;
    const OperationHooks& hooks;
    const OperationJournal& journal;
};
