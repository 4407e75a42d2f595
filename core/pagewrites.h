#pragma once

#include "backuprecord.h"
#include "journalentry.h"
#include "modulestate.h"
#include "operationhooks.h"
#include "operationoutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ModuleExchange;
class OperationJournal;
class PageBackups;

// The writes of the settings page: the user's settings and car, a whole page computed
// beforehand, and a backup put back. Each reads the page as the module holds it now, keeps a
// backup of it, leaves the journal's start line, writes and reads back (see ModuleOperations).
class PageWrites {
public:
    PageWrites(ModuleExchange& exchange, ModuleState& state, const OperationHooks& hooks,
        const OperationJournal& journal, const PageBackups& backups);

    OperationOutcome save(
        const QList<bool>& settingsOn, std::optional<quint16> car, const QByteArray& builtFrom);
    OperationOutcome savePage(const QByteArray& page, const QByteArray& builtFrom);
    OperationOutcome restoreFile(const QString& path);
    OperationOutcome restore(const BackupRecord& backup, const QString& source);
    // The page written and read back; the verified page is what the state holds afterwards.
    OperationOutcome writePage(const QByteArray& page, JournalEntry& entry);

private:
    // save()'s steps, the page to write made by `make` from the page the module holds now.
    OperationOutcome saveOnto(
        const std::function<void(QByteArray& page)>& make, const QByteArray& builtFrom);
    QString pageChangedQuestion(const QByteArray& builtFrom) const;
    OperationOutcome restoreChecked(const BackupRecord& backup, JournalEntry& entry);

    ModuleExchange& exchange;
    ModuleState& state;
    const OperationHooks& hooks;
    const OperationJournal& journal;
    const PageBackups& backups;
};
