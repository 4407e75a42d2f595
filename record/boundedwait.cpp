#include "boundedwait.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// How often a wait looks at its stop and its progress: a signal ends it within this.
constexpr int lookMs = 20;

std::atomic<bool> left { false };

// The threads left running, each deleted once it has ended: when the next wait begins, and when
// a program that went on (a test; the programmer and the command line end with _Exit instead)
// ends. One still inside libpq then stays as it is: deleting a running thread is fatal.
class LeftThreads {
public:
    ~LeftThreads() { reap(); }
    void add(QThread* thread)
    {
        const QMutexLocker locker(&mutex);
        threads << thread;
    }
    void reap()
    {
        const QMutexLocker locker(&mutex);
        for (auto it = threads.begin(); it != threads.end();) {
            if ((*it)->isFinished()) {
                delete *it;
                it = threads.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    QMutex mutex;
    QList<QThread*> threads;
};

LeftThreads& leftThreads()
{
    static LeftThreads instance;
    return instance;
}

} // namespace

bool BoundedWait::wait(QThread* thread, int ms, const Stop& stop, const Progress& progress)
{
    leftThreads().reap();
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
    leftThreads().add(thread);
    return false;
}

bool BoundedWait::run(
    const std::function<void()>& work, int ms, const Stop& stop, const Progress& progress)
{
    QThread* thread = QThread::create(work);
    thread->start();
    if (!wait(thread, ms, stop, progress))
        return false; // left running: deleted once it has ended (LeftThreads)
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
