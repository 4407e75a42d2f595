/*
 * Drains the outbox into the record. sendAll opens the database, retries lines an older version
 * set aside, then takes pending batches from the outbox until none remain. For each batch,
 * sendBatch stores the rows, adds the refused lines to the set-aside file, and only then advances
 * the outbox, so a failure at any step leaves the batch to be sent again. Counts build up over the
 * sender's whole life, across calls.
 */
#include "recordsender.h"

#include "operationrow.h"

#include <QFileInfo>

RecordSender::RecordSender(const QString& url, const Outbox& outbox, const SetAside& setAside)
    : box(outbox)
    , aside(setAside)
    , record(url)
    , station(OperationRow::thisStation())
{
}

bool RecordSender::sendAll(QString* error)
{
    if (!record.open(RecordDatabase::Access::Write, error))
        return false;
    // Older versions' set-aside lines are retried once per sender, counting only a retry that
    // succeeded; a failed one leaves retried false, so the next call tries again.
    if (!retried && !retryOlderVersions(error)) {
        record.close();
        return false;
    }
    retried = true;
    QList<Outbox::Line> lines;
    while (true) {
        // A journal whose tail is no whole line (damage without a break) is read again only
        // once it has grown.
        const qint64 size = QFileInfo(box.journalPath()).size();
        // The journal is the same size it was when a read last found nothing pending, so reading
        // it again would also find nothing; the starting value of -1 never matches.
        if (size == emptyJournalSize)
            return true;
        if (!box.pending(&lines, error))
            return false;
        if (lines.isEmpty()) {
            emptyJournalSize = size;
            return true;
        }
        if (!sendBatch(lines, error)) {
            record.close();
            return false;
        }
        if (batchDone)
            batchDone();
    }
}

bool RecordSender::sendBatch(const QList<Outbox::Line>& lines, QString* error)
{
    QList<OperationRow> rows;
    QList<int> lineOfRow;
    for (int k = 0; k < lines.size(); ++k) {
        // A torn line is passed over here as every reader of the journal passes over it.
        if (std::optional<OperationRow> row = OperationRow::fromLine(lines[k].bytes, station)) {
            rows << *row;
            lineOfRow << k;
        }
    }
    RecordDatabase::Stored stored;
    if (!rows.isEmpty() && !record.store(rows, &stored, error))
        return false;
    if (!setAsideRefused(lines, rows, lineOfRow, stored, error))
        return false;
    // The outbox moves past the whole batch, torn and refused lines included, only once the
    // refused ones are in the set-aside file.
    if (!box.advance(lines.last().end, stored.stored, error))
        return false;
    done.stored += stored.stored;
    done.already += stored.already;
    done.setAside += stored.refused.size();
    return true;
}

bool RecordSender::setAsideRefused(const QList<Outbox::Line>& lines,
    const QList<OperationRow>& rows, const QList<int>& lineOfRow,
    const RecordDatabase::Stored& stored, QString* error)
{
    if (stored.refused.isEmpty())
        return true;
    QList<SetAside::Line> kept = aside.lines();
    for (const auto& [row, reason] : stored.refused) {
        const Outbox::Line& line = lines[lineOfRow[row]];
        kept << SetAside::Line { line.start, line.end, rows[row].id, reason,
            SetAside::thisVersion() };
    }
    return aside.keep(kept, error);
}

// What an older version set aside may be what this one can store: each such line is tried once
// more; what is refused again stays aside, marked with this version.
bool RecordSender::retryOlderVersions(QString* error)
{
    const QList<SetAside::Line> all = aside.lines();
    QList<SetAside::Line> kept;
    QList<OperationRow> rows;
    QList<SetAside::Line> tried;
    for (const SetAside::Line& line : all) {
        // Lines already marked with this version are kept as they are. Others are read back from
        // the journal by their span, and a span that no longer parses is kept unchanged.
        const std::optional<OperationRow> row = line.version == SetAside::thisVersion()
            ? std::nullopt
            : OperationRow::fromLine(box.lineAt(line.start, line.end), station);
        if (row) {
            rows << *row;
            tried << line;
        } else {
            kept << line;
        }
    }
    if (rows.isEmpty())
        return true;
    RecordDatabase::Stored stored;
    if (!record.store(rows, &stored, error))
        return false;
    // Retried lines that were stored drop out of the file; those refused again go back with the
    // new reason, marked with this version.
    for (const auto& [row, reason] : stored.refused)
        kept << SetAside::Line { tried[row].start, tried[row].end, tried[row].id, reason,
            SetAside::thisVersion() };
    done.stored += stored.stored;
    done.already += stored.already;
    return aside.keep(kept, error);
}
