#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

struct JournalEntry;

// What the history panel shows of one module's journal: one row per operation, newest first,
// each a map with "time", "operation", "result" (the words), "kind" ("ok", "failed",
// "interrupted" or "started"), "details" (firmware, file, car) and "backup" (the path of the
// backup taken before it, or empty).
class HistoryListing {
public:
    static QVariantList rows(
        const QList<JournalEntry>& history, const QString& identifier, const QString& serial);
    // The line under the rows that names the journals that could not be read (each with its
    // reason); empty when there are none.
    static QString unreadableText(const QStringList& files);
};
