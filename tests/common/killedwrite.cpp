/*
 * Fakes a firmware write that died midway by appending two journal lines. The first is a Started
 * line carrying the file's version, hash, signer and block total, plus a pid no process has. The
 * second is a Progress copy that records `blocks` as written.
 */
#include "killedwrite.h"

#include "journal.h"

JournalEntry leaveKilledFirmwareWrite(const FirmwareFacts& file, const QString& fileName,
    const QString& identifier, const QString& serial, quint32 blocks)
{
    JournalEntry started;
    started.time = QDateTime::currentDateTime();
    started.operation = JournalEntry::Operation::FirmwareWrite;
    started.identifier = identifier;
    started.serial = serial;
    started.firmwareFile = fileName;
    started.firmwareFileVersion = file.version.text();
    started.firmwareSha256 = file.sha256;
    // An unsigned file leaves firmwareSigner at its default.
    if (file.signature.isSigned())
        started.firmwareSigner = file.signature.keyId;
    started.blocksTotal = file.blocks;
    started.id = Journal::newId();
    started.stage = JournalEntry::Stage::Started;
    started.pid = 999999999; // no such process: it was killed
    started.host = Journal::hostName();
    Journal().append(started);
    JournalEntry progress = started;
    progress.stage = JournalEntry::Stage::Progress;
    // The progress line keeps the start line's id and file facts but drops pid and host, so only
    // the start line names the dead process.
    progress.pid = 0;
    progress.host.clear();
    progress.blocksWritten = blocks;
    Journal().append(progress);
    return started;
}
