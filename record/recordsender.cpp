#include "recordsender.h"

#include "operationrow.h"

namespace {

// Lines per transaction: a firmware write's progress lines go in a few round trips, and a
// batch cut off by a failure is small to send again.
constexpr int batchLines = 200;

} // namespace

RecordSender::RecordSender(const QString& url, const Outbox& outbox)
    : box(outbox)
    , record(url)
    , station(OperationRow::thisStation())
{
}

bool RecordSender::sendAll(QString* error)
{
    QList<Outbox::Line> lines;
    while (true) {
        if (!box.pending(batchLines, &lines, error))
            return false;
        if (lines.isEmpty())
            return true;
        if (!sendBatch(lines, error)) {
            record.close();
            return false;
        }
    }
}

bool RecordSender::sendBatch(const QList<Outbox::Line>& lines, QString* error)
{
    QList<OperationRow> rows;
    for (const Outbox::Line& line : lines) {
        // A torn line is passed over here as every reader of the journal passes over it.
        if (std::optional<OperationRow> row = OperationRow::fromLine(line.bytes, station))
            rows << *row;
    }
    if (!rows.isEmpty() && !(record.open(error) && record.store(rows, error)))
        return false;
    if (!box.advance(lines.last().end, rows.size(), error))
        return false;
    sentLines += rows.size();
    return true;
}
