#pragma once

#include "journalentry.h"
#include "recorddatabase.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <optional>

// The record's lines as the journal's history shows them, asked of the server a page at a time
// and only as far as what is shown: the last N entries are read newest first until N are
// there, a module's by its serial, and a write cut off before its end brings only its last
// progress line along.
class RecordHistory {
public:
    struct Question {
        QString serial; // empty: every module
        QDateTime since; // invalid: from the first line
        bool writesAndBackupsOnly = false; // what history shows without --all
        std::optional<int> last;
    };
    struct Lines {
        QList<JournalEntry> entries; // in time order
        QHash<QString, QString> stations; // by line id
        int skipped = 0; // lines that are not whole entries
    };

    explicit RecordHistory(RecordDatabase& database);
    // Empty with the server's reason in `error`. `progress` moves with each page read.
    std::optional<Lines> read(const Question& question, QString* error);
    qint64 pagesRead() const { return pages.load(); }

private:
    bool enoughFor(const Question& question, const QList<RecordDatabase::Line>& lines) const;
    void take(const RecordDatabase::Line& line, Lines* read) const;

    RecordDatabase& database;
    std::atomic<qint64> pages { 0 };
};
