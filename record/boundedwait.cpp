#include "boundedwait.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// How often a wait looks at its stop and its progress: a signal ends it within this.
constexpr int lookMs = 20;

std::atomic<bool> left { false };

} // namespace

bool BoundedWait::wait(QThread* thread, int ms, const Stop& stop, const Progress& progress)
{
    QDeadlineTimer deadline(ms);
    qint64 seen = progress ? progress() : 0;
    while (!thread->wait(QDeadlineTimer(lookMs))) {
        if (stop && stop())
            break;
        if (progress && progress() != seen) {
            seen = progress();
            deadline.setRemainingTime(ms);
        }
        if (deadline.hasExpired())
            break;
    }
    if (thread->isFinished())
        return true;
    left = true;
    return false;
}

bool BoundedWait::run(
    const std::function<void()>& work, int ms, const Stop& stop, const Progress& progress)
{
    QThread* thread = QThread::create(work);
    thread->start();
    if (!wait(thread, ms, stop, progress))
        return false; // left running: it is never deleted
    delete thread;
    return true;
}

bool BoundedWait::leftRunning() { return left; }

void BoundedWait::exitIfLeftRunning(int status)
{
    if (!left)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
