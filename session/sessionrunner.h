#pragma once

#include "moduleoperations.h"
#include "operationoutcome.h"
#include "sessionoperation.h"

#include <QObject>

#include <hidapi.h>

#include <functional>

class Loader;
struct ModuleState;
class QThread;
class QTimer;
class SessionHost;

// One command session's machinery: the module's HID handle, opened for the session and closed
// after it, and the worker (a fresh Loader in a fresh thread) the session's operation runs beside.
// Once the outcome was taken the worker and its thread are dismantled, then the handle closed,
// and only then is the module free for the next session. Lives in the controller's thread.
class SessionRunner : public QObject {
    Q_OBJECT
public:
    using Operation = SessionOperation::Run;
    using Handler = SessionOperation::Finished;

    // `state` is what the operations work on; `host` says why the module could not be opened.
    SessionRunner(SessionHost& host, ModuleState& state, QObject* parent);

    // Opens the module and starts the worker; false, said by a box, when it cannot be opened.
    bool open();
    // Runs the operation in the session's thread; what it reports along the way through `hooks`
    // and its outcome, handed to `done` in this thread, come back in that order. Once `done`
    // returned, the session ends.
    void run(Operation operation, ModuleOperations::Hooks hooks, Handler done);
    // A session runs or is being dismantled.
    bool active() const { return busy || sessionThread; }
    // At exit: a worker still running is let finish before the handle goes.
    void abandon();

signals:
    // The worker, its thread and the handle are gone.
    void closed();

private:
    void endReading();
    void onThreadFinished();

    SessionHost& host;
    ModuleState& state;
    hid_device* device = nullptr;
    // Named so as not to hide QObject::thread().
    QThread* sessionThread = nullptr;
    Loader* loader = nullptr;
    QTimer* endTimer = nullptr;
    bool busy = false;
    bool resultArrived = false;
};
