#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "journalentry.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// The journal as `history` shows it, from this folder's journal or from the central record: the
// entries chosen, and each as a row of the table.
class HistoryTable {
public:
    // The entries `history` shows: by default the writes to modules, those refused and the
    // backups made; with --all the reads too; then --serial, --since and --last.
    static QList<JournalEntry> shown(const QList<JournalEntry>& entries, const CliRequest& request);
    // One entry as a row of the table, in the chosen language: time, operation, identifier,
    // serial number, result, and the rest it tells in one cell.
    static QStringList row(const JournalEntry& entry);
    // The history of these lines as `history` shows it: a table, or `document` with its
    // entries; each entry names its station when `stations` knows its line's id.
    static void show(const QList<JournalEntry>& lines, const CliRequest& request,
        const CliOutput& output, QJsonObject document,
        const QHash<QString, QString>& stations = {});
    static QString timeText(const JournalEntry& entry);
};
