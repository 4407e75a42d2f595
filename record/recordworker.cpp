#include "recordworker.h"

#include "recorddatabase.h"
#include "recordsender.h"
#include "recordsettings.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace {

constexpr int lookEveryMs = 250;
constexpr int firstRetryMs = 1000;
constexpr int lastRetryMs = 60000;

} // namespace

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
    worker->thread.reset(QThread::create([raw = worker.get()] { raw->run(); }));
    worker->thread->setObjectName(QStringLiteral("record"));
    worker->thread->start(QThread::LowPriority);
    return worker;
}

RecordWorker::RecordWorker(const QString& url, const Tell& tell)
    : url(url)
    , tell(tell)
{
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
    const QMutexLocker locker(&mutex);
    wakeAsked = true;
    woken.wakeAll();
}

void RecordWorker::finish()
{
    if (!thread)
        return;
    {
        const QMutexLocker locker(&mutex);
        finishing = true;
        woken.wakeAll();
    }
    thread->wait();
    thread.reset();
}

bool RecordWorker::pause(int ms)
{
    QMutexLocker locker(&mutex);
    if (!finishing && !wakeAsked)
        woken.wait(&mutex, QDeadlineTimer(ms));
    wakeAsked = false;
    // Finishing after a failure: the server was not there a moment ago, the next run sends.
    return !(finishing && lastFailed);
}

void RecordWorker::run()
{
    RecordSender sender(url);
    bool told = false;
    int retryMs = 0;
    while (true) {
        bool done = false;
        {
            const QMutexLocker locker(&mutex);
            done = finishing;
        }
        QString error;
        const bool sent = sender.sendAll(&error);
        {
            const QMutexLocker locker(&mutex);
            lastFailed = !sent;
        }
        if (sent) {
            told = false;
            retryMs = 0;
        } else {
            if (!told)
                tell(unreachableText(error));
            told = true;
            retryMs = std::clamp(retryMs * 2, firstRetryMs, lastRetryMs);
        }
        if (done || !pause(sent ? lookEveryMs : retryMs))
            break;
    }
}
