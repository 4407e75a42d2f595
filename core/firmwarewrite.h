#pragma once

#include "checkedfirmware.h"
#include "firmwarefacts.h"
#include "journalentry.h"
#include "modulestate.h"
#include "operationhooks.h"
#include "operationoutcome.h"

class ModuleExchange;
class OperationJournal;
class PageBackups;

// A firmware file judged for the module, and the write of the bytes approved: the backup of the
// page first, the journal's start line, the blocks with their progress lines, and the module
// asked its version after (see ModuleOperations::loadFirmware and writeFirmware).
class FirmwareWrite {
public:
    FirmwareWrite(ModuleExchange& exchange, ModuleState& state, const OperationHooks& hooks,
        const OperationJournal& journal, const PageBackups& backups);

    OperationOutcome load(const CheckedFirmware& firmware);
    OperationOutcome write(const CheckedFirmware& firmware);

private:
    OperationOutcome send(const CheckedFirmware& firmware, JournalEntry& entry);
    void checkVersionAfterWrite(
        OperationOutcome& outcome, const FirmwareFacts& facts, JournalEntry& entry);
    OperationOutcome askAboutCarDatabase(const FirmwareFacts& facts);
    OperationOutcome backUpBeforeWrite(JournalEntry& entry);
    void keepInLibrary(const CheckedFirmware& firmware) const;

    ModuleExchange& exchange;
    ModuleState& state;
    const OperationHooks& hooks;
    const OperationJournal& journal;
    const PageBackups& backups;
};
