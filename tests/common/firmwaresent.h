#pragma once

#include "journalentry.h"

#include <QByteArray>
#include <QList>

class SimModule;
struct SimFirmwareSection;

// What a firmware write sent and recorded, for the tests that hold it to the bytes the user
// approved rather than to whatever the file held by the time it was written.

// The data blocks the module was sent, in order, since its log was last cleared.
QList<QByteArray> firmwareBlocksSent(const SimModule& module);
// The data blocks of a section, as they ought to reach the module.
QList<QByteArray> firmwareBlocksOf(const SimFirmwareSection& section);
// The last firmware write in this machine's journal; an empty entry when there is none.
JournalEntry lastFirmwareWrite();
