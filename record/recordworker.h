#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>

class QThread;

// The thread that keeps the record in step with this station's journal: it looks for new lines
// a few times a second and sends them; a server that is down, slow or refuses is tried again
// later, waiting twice as long each time up to a minute. It takes no lock a module operation
// takes and is never waited for by one: the journal is written as it always was, and the
// thread reads it behind the writer.
class RecordWorker {
public:
    using Tell = std::function<void(const QString&)>;

    // Started when a connection is set, else nothing. `tell` hears, once per run, that the
    // driver is missing or that the record cannot be reached (again after it could).
    static std::unique_ptr<RecordWorker> start(const Tell& tell);
    static std::unique_ptr<RecordWorker> start(const QString& url, const Tell& tell);
    ~RecordWorker();
    RecordWorker(const RecordWorker&) = delete;
    RecordWorker& operator=(const RecordWorker&) = delete;

    // Sends what is new now instead of at the next look.
    void wake();
    // Ends the thread after one more try at what waits, unless the last try failed (the
    // server is down: the next run sends it). Waits for the thread.
    void finish();

    // The text of the message about the record, in the user's language.
    static QString unreachableText(const QString& reason);
    static QString noDriverText();

private:
    RecordWorker(const QString& url, const Tell& tell);
    void run();
    // Waits `ms` or until woken; false once finishing.
    bool pause(int ms);

    QString url;
    Tell tell;
    QMutex mutex;
    QWaitCondition woken;
    bool finishing = false;
    bool wakeAsked = false;
    bool lastFailed = false;
    std::unique_ptr<QThread> thread;
};
