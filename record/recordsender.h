#pragma once

#include "outbox.h"
#include "recorddatabase.h"

#include <QString>

// Sends what waits in the outbox to the record, batch by batch, each batch stored in one
// transaction before the outbox moves past it. Used from one thread: the worker's, or the
// command line's `record sync`.
class RecordSender {
public:
    RecordSender(const QString& url, const Outbox& outbox = Outbox());

    // Until nothing waits: true, or false with the reason at the first failure (what was
    // stored before it stays stored, and the outbox says so).
    bool sendAll(QString* error);
    // The lines stored by this sender so far.
    qint64 sent() const { return sentLines; }
    RecordDatabase& database() { return record; }
    const Outbox& outbox() const { return box; }

private:
    bool sendBatch(const QList<Outbox::Line>& lines, QString* error);

    Outbox box;
    RecordDatabase record;
    QString station;
    qint64 sentLines = 0;
};
