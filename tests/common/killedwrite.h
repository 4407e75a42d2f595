#pragma once

#include "firmwarefacts.h"
#include "journalentry.h"

#include <QString>

// What a program killed in the middle of a firmware write leaves in the journal: its start
// line and its progress lines up to `blocks`, for the module `identifier`/`serial`. Returns the
// start line.
JournalEntry leaveKilledFirmwareWrite(const FirmwareFacts& file, const QString& fileName,
    const QString& identifier, const QString& serial, quint32 blocks);
