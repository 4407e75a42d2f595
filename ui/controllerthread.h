#pragma once

#include <QObject>

#include <initializer_list>

class HidWrapper;
class QThread;

// The session controller on a thread of its own, so that the exchanges with the module never
// hold up the screens.
class ControllerThread : public QObject {
    Q_OBJECT

public:
    explicit ControllerThread(QObject* parent = nullptr);

    HidWrapper* controller() const;
    // Starts the controller and moves it to its thread; its connections are made before.
    void start();
    // Tells the controller to stop and its thread to quit. While waiting, requests it already
    // posted to the GUI thread are discarded: that releases a controller blocked in a waiting
    // call (a message box request, say) which this thread will never serve again; its
    // connections to `receivers` are cut first so that it posts no more. A thread that still
    // does not finish is left to the end of the process rather than destroyed while it runs.
    void stop(std::initializer_list<QObject*> receivers);

private:
    HidWrapper* hidWrapper = nullptr;
    QThread* workerThread = nullptr;
};
