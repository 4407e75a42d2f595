#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C in the terminal the programmer was started from)
// reach the GUI thread as s_received() instead of ending the process at once. The handler only
// writes the signal's number into a pipe that the event loop watches. While this object lives,
// none of the three ends the process by itself. This is the platform file of the signals.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up: the signals keep their default.
    bool installed() const;

signals:
    void s_received(int signal);

private:
    void drain();

    QSocketNotifier* notifier = nullptr;
    bool handlersInstalled = false;
};
