#include "controllerthread.h"

#include "hidwrapper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int stopLookMs = 10; // between two looks whether the thread has finished
constexpr int stopLimitMs = 3000; // what the controller gets to finish at exit

} // namespace

ControllerThread::ControllerThread(QObject* parent)
    : QObject(parent)
    , hidWrapper(new HidWrapper())
    , workerThread(new QThread(this))
{
}

HidWrapper* ControllerThread::controller() const { return hidWrapper; }

void ControllerThread::start()
{
    hidWrapper->start();
    hidWrapper->moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);
}

void ControllerThread::stop(std::initializer_list<QObject*> receivers)
{
    hidWrapper->quit();
    for (QObject* receiver : receivers)
        disconnect(hidWrapper, nullptr, receiver, nullptr);
    hidWrapper->deleteLater(); // carried out by its thread as it finishes
    workerThread->quit();
    QDeadlineTimer deadline(stopLimitMs);
    while (!workerThread->wait(QDeadlineTimer(stopLookMs))) {
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
        if (deadline.hasExpired()) {
            qWarning("The session controller did not stop in time; leaving it to the exit");
            // Out of this object's children, and so out of its destruction as well.
            workerThread->setParent(nullptr);
            break;
        }
    }
}
