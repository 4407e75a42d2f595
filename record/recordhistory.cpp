#include "recordhistory.h"

#include "journal.h"
#include "operationrow.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int pageLines = 500;

QList<JournalEntry> entriesOf(const QList<RecordDatabase::Line>& lines)
{
    QList<JournalEntry> entries;
    for (const RecordDatabase::Line& line : lines) {
        if (auto entry = JournalEntry::fromJson(OperationRow::journalLine(line.details)))
            entries << *entry;
    }
    return entries;
}

} // namespace

RecordHistory::RecordHistory(RecordDatabase& database)
    : database(database)
{
}

// Read newest first, the lines so far hold the last N entries once N of them are there: an
// entry's end is newer than its start, so it is never read before the start it replaces.
bool RecordHistory::enoughFor(
    const Question& question, const QList<RecordDatabase::Line>& lines) const
{
    if (!question.last)
        return false;
    QList<RecordDatabase::Line> inOrder = lines;
    std::reverse(inOrder.begin(), inOrder.end());
    return Journal::history(entriesOf(inOrder)).size() >= *question.last;
}

void RecordHistory::take(const RecordDatabase::Line& line, Lines* read) const
{
    std::optional<JournalEntry> entry
        = JournalEntry::fromJson(OperationRow::journalLine(line.details));
    if (!entry) {
        ++read->skipped;
        return;
    }
    // Lines of older journals are known by the id the record gave them.
    if (entry->lineId.isEmpty())
        entry->lineId = line.id;
    read->stations.insert(entry->lineId, line.station);
    read->entries << *entry;
}

std::optional<RecordHistory::Lines> RecordHistory::read(const Question& question, QString* error)
{
    RecordDatabase::Page page;
    page.serial = question.serial;
    page.since = question.since;
    page.newestFirst = question.last.has_value();
    page.limit = pageLines;
    if (question.writesAndBackupsOnly) {
        for (const auto operation : { JournalEntry::Operation::SettingsSave,
                 JournalEntry::Operation::Restore, JournalEntry::Operation::FirmwareWrite,
                 JournalEntry::Operation::Backup, JournalEntry::Operation::FeedDownload })
            page.operations << JournalEntry::operationName(operation);
    }
    QList<RecordDatabase::Line> lines;
    while (true) {
        const auto got = database.page(page, error);
        if (!got)
            return std::nullopt;
        ++pages;
        lines += *got;
        if (got->size() < page.limit || enoughFor(question, lines))
            break;
        page.after = got->last();
    }
    if (page.newestFirst)
        std::reverse(lines.begin(), lines.end());
    Lines read;
    for (const RecordDatabase::Line& line : std::as_const(lines))
        take(line, &read);
    // A start without its end is shown with how far its write got: its last progress line.
    QSet<QString> ended;
    for (const JournalEntry& entry : std::as_const(read.entries)) {
        if (entry.stage != JournalEntry::Stage::Started && !entry.id.isEmpty())
            ended.insert(entry.id);
    }
    QStringList open;
    for (const JournalEntry& entry : std::as_const(read.entries)) {
        if (entry.stage == JournalEntry::Stage::Started && !ended.contains(entry.id))
            open << entry.id;
    }
    const auto progress = database.lastProgress(open, error);
    if (!progress)
        return std::nullopt;
    for (const RecordDatabase::Line& line : *progress)
        take(line, &read);
    return read;
}
