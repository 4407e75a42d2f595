#pragma once

#include "journalentry.h"

#include <QtGlobal>

// Counts the blocks of a firmware write as the writer reports them and leaves a Progress line
// in the journal at every tenth of the file, so that a write cut off by a killed program still
// tells roughly how far it got. The writer reports 0 first, then once per block, then 100.
class FirmwareProgress {
public:
    static constexpr int Marks = 10;

    // `write` is the write's start line (its id is the progress lines' id).
    FirmwareProgress(const JournalEntry& write, quint32 blocksInFile);

    void report();
    quint32 blocks() const { return done; }

private:
    JournalEntry line;
    quint32 total = 0;
    quint32 reports = 0;
    quint32 done = 0;
};
