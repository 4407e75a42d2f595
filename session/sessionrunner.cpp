#include "sessionrunner.h"

#include "deviceaccess.h"
#include "loader.h"
#include "protocolcodes.h"
#include "sessionhost.h"
#include "sessiontexts.h"

#include <QThread>
#include <QTimer>

#include <utility>

namespace {

constexpr int EndIntervalMs = 1;
constexpr int TeardownPauseMs = 100;

} // namespace

SessionRunner::SessionRunner(SessionHost& host, ModuleState& state, QObject* parent)
    : QObject(parent)
    , host(host)
    , state(state)
    , endTimer(new QTimer(this))
{
    connect(endTimer, &QTimer::timeout, this, &SessionRunner::endReading);
    endTimer->setInterval(EndIntervalMs);
}

bool SessionRunner::open()
{
    device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    if (device && hid_set_nonblocking(device, 1) != 0) {
        hid_close(device);
        device = nullptr;
    }
    if (!device) {
        QString text = SessionTexts::failure(CmdQuery, ErrSessionOpen);
        if (DeviceAccess::denied(DeviceAccess::modulePath()))
            text += QLatin1Char('\n') + SessionTexts::accessHint();
        host.askUser(SessionHost::MessageError, SessionTexts::errorTitle(), text);
        return false;
    }
    resultArrived = false;
    busy = true;
    // A 1 ms timer only while a session runs: between sessions it would wake the controller's
    // thread a thousand times a second for nothing.
    endTimer->start();
    sessionThread = new QThread(this);
    loader = new Loader;
    connect(sessionThread, &QThread::finished, this, &SessionRunner::onThreadFinished,
        Qt::QueuedConnection);
    loader->moveToThread(sessionThread);
    sessionThread->start(QThread::InheritPriority);
    return true;
}

// The hooks post to this thread too: its one event queue keeps reports and outcome in order.
void SessionRunner::run(Operation operation, ModuleOperations::Hooks hooks, Handler done)
{
    hid_device* lent = device;
    Loader* sessionLoader = loader;
    QMetaObject::invokeMethod(
        sessionLoader,
        [this, lent, sessionLoader, operation = std::move(operation), hooks = std::move(hooks),
            done = std::move(done)] {
            ModuleOperations operations(*sessionLoader, lent, state, hooks);
            const OperationOutcome outcome = operation(operations);
            // Whatever the outcome carries, the session ends once it was taken.
            QMetaObject::invokeMethod(
                this,
                [this, outcome, done] {
                    done(outcome);
                    resultArrived = true;
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SessionRunner::endReading()
{
    if (!busy || !resultArrived)
        return;
    // The worker may still be returning from its operation: it is destroyed in its own thread
    // when that thread finishes.
    loader->deleteLater();
    loader = nullptr;
    sessionThread->quit();
    busy = false;
    endTimer->stop();
}

void SessionRunner::onThreadFinished()
{
    QThread::msleep(TeardownPauseMs);
    if (device) {
        hid_close(device);
        device = nullptr;
    }
    delete sessionThread;
    sessionThread = nullptr;
    emit closed();
}

void SessionRunner::abandon()
{
    if (sessionThread) {
        sessionThread->quit();
        sessionThread->wait();
        delete loader;
        loader = nullptr;
    }
    if (device) {
        hid_close(device);
        device = nullptr;
    }
}
