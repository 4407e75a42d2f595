/*
 * Schedules feed readings on a worker thread, one at a time. start loads the settings, shows the
 * last accepted time, arms the daily timer and reads at once. readNow skips when a reading is
 * running and defers while `busy` says a module is being written. The worker posts its report back
 * through a queued call to ended, which joins the thread and updates the text the screens show.
 */
#include "feedscheduler.h"

#include "feedsettings.h"
#include "feedupdate.h"
#include "language.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QThread>

FeedScheduler::FeedScheduler(std::function<bool()> busy, QObject* parent)
    : QObject(parent)
    , busy(std::move(busy))
{
    // 24 × 60 × 60 × 1000 = 86,400,000 ms, which fits in an int.
    daily.setInterval(PeriodMs);
    connect(&daily, &QTimer::timeout, this, &FeedScheduler::readNow);
}

FeedScheduler::~FeedScheduler()
{
    if (!thread)
        return;
    // Ends every wait of the reading at once: it gives up, keeping what it downloaded.
    thread->quit();
    // Blocks until the worker returns, so it never runs on with the `this` it captured after
    // destruction.
    thread->wait();
}

QString FeedScheduler::readText() const
{
    if (!configured)
        return QString();
    return lastFetched.isValid()
        ? QCoreApplication::translate("FeedScheduler", "Лента прошивок прочитана: %1")
              .arg(lastFetched.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")))
        : QCoreApplication::translate("FeedScheduler", "Лента прошивок ещё не прочитана");
}

void FeedScheduler::start()
{
    const FeedSettings settings = FeedSettings::load();
    configured = settings.configured();
    // Unconfigured: no timer and no reading, and readText stays empty.
    if (!configured)
        return;
    lastFetched = FeedUpdate::lastFetched(settings, FeedState::defaultFile());
    emit s_readChanged();
    daily.start();
    readNow();
}

void FeedScheduler::readNow()
{
    // A non-null thread means a reading is under way; a timer tick during it is skipped, not
    // queued.
    if (thread || !configured)
        return;
    // While busy, the reading is retried every 60,000 ms until it returns false; an empty `busy`
    // never defers.
    if (busy && busy()) {
        QTimer::singleShot(BusyRetryMs, this, &FeedScheduler::readNow);
        return;
    }
    FeedUpdate::Options options;
    options.language
        = Language::choose(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    // Settings, trust, library and journal are loaded on the worker thread, so configuration
    // changed since start applies.
    thread = QThread::create([this, options] {
        const FeedReport report = FeedUpdate(
            FeedSettings::load(), TrustConfiguration::load(), FirmwareLibrary(), Journal(), options)
                                      .run();
        // Called from the worker, so the call is queued and ended runs on this object's thread.
        QMetaObject::invokeMethod(this, [this, report] { ended(report); });
    });
    thread->start(QThread::LowPriority);
}

void FeedScheduler::ended(const FeedReport& report)
{
    if (thread) {
        // The worker may still be returning after posting, so it is joined before deletion.
        thread->wait();
        delete thread;
        thread = nullptr;
    }
    if (!report.message.isEmpty())
        qInfo("Firmware feed: %s", qUtf8Printable(report.message));
    // A reading that accepted nothing leaves the previous time in place.
    if (report.lastFetched.isValid())
        lastFetched = report.lastFetched;
    emit s_readChanged();
    emit s_read(report.brought());
}
