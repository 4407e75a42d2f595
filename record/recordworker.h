#pragma once

#include "boundedwait.h"

#include <QString>

#include <functional>
#include <memory>

class QThread;

// The thread that keeps the record in step with this station's journal: it looks for new lines
// a few times a second and sends them; a server that is down, slow or refuses is tried again
// later, waiting twice as long each time up to a minute. It takes no lock a module operation
// takes and is never waited for by one: the journal is written as it always was, and the
// thread reads it behind the writer. At the end it gets a short, stated time to send the last
// lines; what it did not send waits in the outbox for the next run.
class RecordWorker {
public:
    using Tell = std::function<void(const QString&)>;
    // The time the last send gets when a command ends or the programmer closes.
    static constexpr int LastSendMs = 2000;

    // Started when a connection is set, else nothing. `tell` hears, once per run, that the
    // driver is missing or that the record cannot be reached (again after it could).
    static std::unique_ptr<RecordWorker> start(const Tell& tell);
    static std::unique_ptr<RecordWorker> start(const QString& url, const Tell& tell);
    // Finishes with the stated time and no other way to end the wait.
    ~RecordWorker();
    RecordWorker(const RecordWorker&) = delete;
    RecordWorker& operator=(const RecordWorker&) = delete;

    // Sends what is new now instead of at the next look.
    void wake();
    // Ends the thread after one more try at what waits, unless the last try failed (the server
    // is down: the next run sends it). Waits up to `ms`, or until `stop` says (a signal came).
    // True when the thread ended; false when it was still waiting for the server: it is left
    // running and tells nothing more (BoundedWait::leftRunning()).
    bool finish(int ms = LastSendMs, const BoundedWait::Stop& stop = {});

    // The text of the message about the record, in the user's language.
    static QString unreachableText(const QString& reason);
    static QString noDriverText();

private:
    struct State;
    RecordWorker(const QString& url, const Tell& tell);
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state;
    QThread* thread = nullptr;
};
