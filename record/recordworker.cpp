/*
 * Runs a RecordSender on its own thread. run loops: it sends, then pauses a quarter second after a
 * success or a growing delay after a failure, until finish asks it to stop. The owner and the
 * thread share State under one mutex. wake cuts a pause short, finish sets finishing and waits a
 * bounded time, and a thread still busy after that is left running with its messages silenced.
 */
#include "recordworker.h"

#include "recorddatabase.h"
#include "recordsender.h"
#include "recordsettings.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>

namespace {

constexpr int lookEveryMs = 250;
constexpr int firstRetryMs = 1000;
constexpr int lastRetryMs = 60000;

} // namespace

// What the thread and its owner share: owned by both, so a thread left waiting for the server
// outlives its owner safely.
struct RecordWorker::State {
    QString url;
    Tell tell;
    QMutex mutex;
    QWaitCondition woken;
    bool finishing = false;
    bool wakeAsked = false;
    bool lastFailed = false;
    bool silenced = false;

    // Waits `ms` or until woken; false once finishing after a failure.
    bool pause(int ms)
    {
        QMutexLocker locker(&mutex);
        // A wake or finish that came before the pause began is not lost: its flag is seen here and
        // no wait happens.
        if (!finishing && !wakeAsked)
            woken.wait(&mutex, QDeadlineTimer(ms));
        wakeAsked = false;
        // Finishing after a failure: the server was not there a moment ago, the next run sends.
        return !(finishing && lastFailed);
    }
    void say(const QString& text)
    {
        const QMutexLocker locker(&mutex);
        if (!silenced)
            tell(text);
    }
};

std::unique_ptr<RecordWorker> RecordWorker::start(const Tell& tell)
{
    return start(RecordSettings::url(), tell);
}

std::unique_ptr<RecordWorker> RecordWorker::start(const QString& url, const Tell& tell)
{
    if (url.isEmpty())
        return nullptr;
    if (!RecordDatabase::driverAvailable()) {
        tell(noDriverText());
        return nullptr;
    }
    std::unique_ptr<RecordWorker> worker(new RecordWorker(url, tell));
    // The thread holds its own copy of the shared state, so the state stays alive if the worker is
    // destroyed while the thread runs.
    worker->thread = QThread::create([state = worker->state] { run(state); });
    worker->thread->setObjectName(QStringLiteral("record"));
    worker->thread->start(QThread::LowPriority);
    return worker;
}

RecordWorker::RecordWorker(const QString& url, const Tell& tell)
    : state(std::make_shared<State>())
{
    state->url = url;
    state->tell = tell;
}

RecordWorker::~RecordWorker() { finish(); }

QString RecordWorker::unreachableText(const QString& reason)
{
    return QCoreApplication::translate(
        "RecordWorker", "Запись в базу данных не удалась: %1. Строки журнала отправятся позже.")
        .arg(reason);
}

QString RecordWorker::noDriverText()
{
    return QCoreApplication::translate("RecordWorker",
        "Запись в базу данных не ведётся: нет драйвера Qt для PostgreSQL (пакет "
        "libqt6sql6-psql). Журнал ведётся, как всегда.");
}

void RecordWorker::wake()
{
    const QMutexLocker locker(&state->mutex);
    state->wakeAsked = true;
    state->woken.wakeAll();
}

bool RecordWorker::finish(int ms, const BoundedWait::Stop& stop)
{
    if (!thread)
        return true;
    {
        const QMutexLocker locker(&state->mutex);
        state->finishing = true;
        state->woken.wakeAll();
    }
    const bool ended = BoundedWait::wait(thread, ms, stop);
    if (ended) {
        delete thread;
    } else {
        // Left running, the thread may still fail and try to tell someone; silencing keeps it from
        // calling a tell whose owner may be gone. The thread object is not deleted here.
        const QMutexLocker locker(&state->mutex);
        state->silenced = true;
    }
    thread = nullptr;
    return ended;
}

void RecordWorker::run(const std::shared_ptr<State>& state)
{
    RecordSender sender(state->url);
    bool told = false;
    int retryMs = 0;
    while (true) {
        bool done = false;
        {
            const QMutexLocker locker(&state->mutex);
            // finishing is read before the send, so a finish asked during the send still gets one
            // more send after the pause returns, and done then ends the loop.
            done = state->finishing;
        }
        QString error;
        const bool sent = sender.sendAll(&error);
        {
            const QMutexLocker locker(&state->mutex);
            state->lastFailed = !sent;
        }
        if (sent) {
            told = false;
            retryMs = 0;
        } else {
            // told limits the message to the first failure after a success.
            if (!told)
                state->say(unreachableText(error));
            told = true;
            // Delays after failures: 0 clamps up to 1000, then 2000, 4000 and on to 32000, and
            // 64000 clamps to 60000, where it stays until a send succeeds.
            retryMs = std::clamp(retryMs * 2, firstRetryMs, lastRetryMs);
        }
        if (done || !state->pause(sent ? lookEveryMs : retryMs))
            break;
    }
}
