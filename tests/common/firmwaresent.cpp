/*
 * Collects what a firmware write left behind, for tests: the blocks of write-data requests a
 * simulated module received, the blocks a section's records hold, and the latest firmware-write
 * journal line.
 */
#include "firmwaresent.h"

#include "journal.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simmodule.h"

QList<QByteArray> firmwareBlocksSent(const SimModule& module)
{
    QList<QByteArray> blocks;
    for (const SimRequest& request : module.requests()) {
        if (request.cmd == CmdWriteData)
            blocks << request.block;
    }
    return blocks;
}

QList<QByteArray> firmwareBlocksOf(const SimFirmwareSection& section)
{
    QList<QByteArray> blocks;
    for (const SimFirmwareRecord& record : section.records)
        blocks << record.data;
    return blocks;
}

JournalEntry lastFirmwareWrite()
{
    JournalEntry last;
    for (const JournalEntry& entry : Journal::history(Journal().read().entries)) {
        // Each match overwrites the previous one, so the last in history order wins, and a
        // default-built entry is returned when none match.
        if (entry.operation == JournalEntry::Operation::FirmwareWrite)
            last = entry;
    }
    return last;
}
