#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

// The GUI thread, where the car model and the settings items live: work on them is carried out
// there, and the controller's thread waits for it.
class GuiThread {
public:
    // Made on the GUI thread.
    GuiThread()
        : agent(new QObject)
    {
    }
    ~GuiThread() { agent->deleteLater(); }
    GuiThread(const GuiThread&) = delete;
    GuiThread& operator=(const GuiThread&) = delete;

    bool isCurrent() const { return QThread::currentThread() == agent->thread(); }

    template <typename Work> void run(Work work)
    {
        if (isCurrent()) {
            work();
            return;
        }
        if (!QMetaObject::invokeMethod(agent, std::move(work), Qt::BlockingQueuedConnection))
            qWarning("The GUI thread did not take the request");
    }

    // Lives on the GUI thread: the context of every request carried out there.
    QObject* context() const { return agent; }

private:
    QObject* agent;
};
