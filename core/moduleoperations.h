#pragma once

#include "backuprecord.h"
#include "checkedfirmware.h"
#include "firmwarefacts.h"
#include "firmwarewrite.h"
#include "journalentry.h"
#include "moduleexchange.h"
#include "modulestate.h"
#include "operationhooks.h"
#include "operationjournal.h"
#include "operationoutcome.h"
#include "pagebackups.h"
#include "pagewrites.h"
#include "result.h"

#include <QList>
#include <QString>

#include <hidapi.h>

#include <functional>
#include <optional>

class Loader;

// Every operation a user asks of a module, each run synchronously to its end: the exchanges
// (through the Loader, which must live on the calling thread), the checks, the backup taken
// first, the sleep inhibitor around writes and the journal entry after. The programmer's
// controller runs them in its session thread, the command line on its main thread: this is the
// one front door of both. Behind it, the exchanges are ModuleExchange's, the journal's lines
// OperationJournal's, the page backups PageBackups's, the page writes and restores PageWrites's,
// and the firmware file's judgement and write FirmwareWrite's.
//
// The device handle is lent for the call; the ModuleState is the caller's, kept for the whole
// connection of the module. info() must have been run in a connection before backups can be
// kept: a backup is filed under the module's identifier and serial number.
class ModuleOperations {
public:
    using Hooks = OperationHooks;

    ModuleOperations(Loader& loader, hid_device* device, ModuleState& state, Hooks hooks = {});
    // Its parts hold one another: never copied.
    ModuleOperations(const ModuleOperations&) = delete;
    ModuleOperations& operator=(const ModuleOperations&) = delete;

    // Whether a read that succeeded (information, settings) gets a journal line; failed reads
    // and every write always do. The command line reads a module on its way to what was asked
    // (identifying it, reading its page before a write, checking it after one): those reads
    // keep their backups but would flood the journal with lines that tell nothing.
    void setJournalReads(bool journal) { journalReads = journal; }

    // The device information query. Its reports in order: a probe that cannot be sent reports,
    // and the query goes on to report again. Updates the state's identity, and closes in the
    // journal the writes to this module that began earlier and never ended (the outcome's
    // `interrupted`). When the module's last write was a firmware write cut off part-way, the
    // outcome's `recovery` says so, with the file from the library. A module without firmware
    // is known by its serial number alone: it may not tell its identifier.
    OperationOutcome info();
    // The newest library file for the module when it is newer than the firmware the module
    // runs; nothing before info().
    std::optional<FirmwareFacts> newerFirmware() const;
    // SettingsReader modes: 4 settings only, 2 car database only, anything else both. A whole
    // page read is kept as a backup (not again when it equals the newest one).
    OperationOutcome readSettings(quint8 mode);
    // The fourteen settings and, when given, the car go onto the page as it is in the module
    // now (read again first); a backup of that page is kept, the page is written and read back.
    // The verified page is what the state holds afterwards. When `builtFrom` is given (the page
    // the caller's choices were made on) and the module's page differs from it, another program
    // wrote it meanwhile: the confirm hook decides whether it is written over (PageChanged when
    // not).
    OperationOutcome save(const QList<bool>& settingsOn, std::optional<quint16> car,
        const QByteArray& builtFrom = QByteArray());
    // A whole page computed beforehand (a preset's plan), written byte for byte as save() writes:
    // read again first, backed up, read back after. `builtFrom` is the page it was computed
    // from; a module that holds another now is treated as save() treats it.
    OperationOutcome savePage(const QByteArray& page, const QByteArray& builtFrom);
    // A backup file, checked and put back (see restore(const BackupRecord&)).
    OperationOutcome restoreFile(const QString& path);
    // The backup's car and settings onto the current page (always read first), then saved as
    // save() does. Another
    // identifier is refused; another serial number needs the confirm hook's yes; a car the
    // module's database (when it was read in this connection) does not know is refused.
    // `source`, the file the backup was read from, goes into the journal.
    OperationOutcome restore(const BackupRecord& backup, const QString& source = QString());
    // The file's CRC-32, its parse, its identifier against the module's and its signature against
    // the bench's policy, all judged on the bytes read once (CheckedFirmware::read). The report
    // is the parser's load report. A file that passes its CRC-32 and parses is kept in the
    // library, from those bytes, with its signature file.
    OperationOutcome loadFirmware(const CheckedFirmware& checked);
    // The bytes approved by loadFirmware() written, and nothing else: no file is opened again,
    // so a file replaced or changed on disk since changes nothing; the journal's SHA-256 is that
    // of these bytes. Another device's is refused as there. Then a backup of the page read anew.
    // A module that refuses its settings area, or gives an erased or damaged page, has none to
    // give: the write goes on without one once the withoutBackup hook agrees. Any other failure
    // of the read (no answer, a bad CRC) is tried once more, then fails the operation with
    // nothing written. Then the write with the sleep inhibitor held.
    // Before all that, a file without a car database needs the withoutCarDatabase hook's yes,
    // and the bytes are kept in the library. The journal has a progress line at every tenth of
    // the blocks. After the write the module is asked its version: the journal records what it
    // reports, and a version other than the file's fails the write (Verify). Bytes that are not
    // usable (bad CRC-32, refused structure) are refused with nothing asked of the module.
    OperationOutcome writeFirmware(const CheckedFirmware& checked);
    // After a firmware write: reads the page (settings only) and tells whether its car or
    // settings differ from the backup taken before the write. Nothing when there is no such
    // backup or the page could not be read; `outcome` receives the read's outcome.
    std::optional<bool> changedSinceFirmwareWrite(OperationOutcome* outcome = nullptr);

    // The settings-page backup the module's state makes now, for the caller's own use.
    BackupRecord backupOf(const QByteArray& page) const;

    // A journal line for what the caller did or refused beyond the operations here: a backup
    // made into a file, a firmware write or restore refused before anything was asked of the
    // module (its file, a question answered no). The module's identity and its page as last
    // read go with it; `file` is the firmware file, the backup restored from, or the backup
    // made, as the operation has it.
    void record(JournalEntry::Operation operation, const OperationOutcome& outcome,
        const QString& file = QString()) const;
    // The same for a firmware write refused before it began: the line names the bytes that
    // were checked (their name, CRC-32, SHA-256 and version), not the file as it is now.
    void recordFirmware(const OperationOutcome& outcome, const CheckedFirmware& checked) const;

private:
    ModuleState& state;
    Hooks hooks;
    bool journalReads = true;
    // Declared in the order they are built: each takes those before it.
    ModuleExchange exchange;
    OperationJournal journal;
    PageBackups backups;
    PageWrites pages;
    FirmwareWrite firmware;
};
