#pragma once

#include "outbox.h"
#include "recorddatabase.h"
#include "setaside.h"

#include <QString>

#include <functional>

// Sends what waits in the outbox to the record, batch by batch (bounded in lines and bytes),
// each batch stored in one transaction before the outbox moves past it. A line the server
// refuses for what it holds is set aside with the server's reason and the batch goes on without
// it; lines set aside by another version of the program are tried again first. Used from one
// thread: the worker's, or the command line's `record sync`.
class RecordSender {
public:
    struct Counts {
        qint64 stored = 0; // newly in the record
        qint64 already = 0; // there before (sent by an earlier run or another account)
        qint64 setAside = 0; // refused by the server for what they hold
    };

    RecordSender(
        const QString& url, const Outbox& outbox = Outbox(), const SetAside& setAside = SetAside());

    // Until nothing waits: true, or false with the reason at the first failure (what was
    // stored before it stays stored, and the outbox says so). The connection is opened even
    // when nothing waits: a server that is down is said.
    bool sendAll(QString* error);
    const Counts& counts() const { return done; }
    // Called after each batch stored, for a waiter that judges the server by its progress.
    void onBatch(const std::function<void()>& call) { batchDone = call; }
    RecordDatabase& database() { return record; }
    const Outbox& outbox() const { return box; }

private:
    bool sendBatch(const QList<Outbox::Line>& lines, QString* error);
    bool retryOlderVersions(QString* error);
    bool setAsideRefused(const QList<Outbox::Line>& lines, const QList<OperationRow>& rows,
        const QList<int>& lineOfRow, const RecordDatabase::Stored& stored, QString* error);

    Outbox box;
    SetAside aside;
    RecordDatabase record;
    QString station;
    Counts done;
    std::function<void()> batchDone;
    qint64 emptyJournalSize = -1;
    bool retried = false;
};
