#include "firmwareprogress.h"

#include "journal.h"

FirmwareProgress::FirmwareProgress(const JournalEntry& write, quint32 blocksInFile)
    : line(write)
    , total(blocksInFile)
{
    // Its start line says what was there before; a progress line only how far the write got.
    line.stage = JournalEntry::Stage::Progress;
    Journal::clearRunning(line);
    line.errors.clear();
    line.carBefore.reset();
    line.settingsBefore.clear();
}

void FirmwareProgress::report()
{
    ++reports;
    // The first report comes before any block, the last one after all of them.
    const quint32 blocks = qMin(reports > 0 ? reports - 1 : 0, total);
    if (blocks == done)
        return;
    done = blocks;
    if (line.id.isEmpty() || done >= total
        || quint64(done) * Marks / total == quint64(done - 1) * Marks / total)
        return;
    line.blocksWritten = done;
    QString error;
    if (!Journal().append(line, &error))
        qWarning("Journal not written: %s", qPrintable(error));
}
