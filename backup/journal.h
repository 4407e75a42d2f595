#pragma once

#include "journalentry.h"

#include <QList>
#include <QString>

// The journal of operations: JSON Lines, one entry per line, only ever appended to. Each line
// goes to the file in one write and is flushed to the disk before append() returns, so a
// program that dies loses at most the line it was writing, and never an earlier one.
class Journal {
public:
    struct Reading {
        QList<JournalEntry> entries;
        int skipped = 0; // lines that were not whole entries, such as one torn by a crash
    };

    explicit Journal(const QString& path = defaultPath());
    // <DataFolder>/journal.jsonl
    static QString defaultPath();
    QString path() const { return filePath; }

    // False, with the system's reason in `error`, when the line could not be written.
    bool append(const JournalEntry& entry, QString* error = nullptr) const;
    Reading read() const;

private:
    QString filePath;
};
