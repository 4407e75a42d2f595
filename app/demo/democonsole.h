#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class DemoBench;
class QSocketNotifier;

// Commands for the demo bench, one per line, read from the terminal the demo was started in and
// from the FIFO "demo-control" in its working folder (echo unplug > demo-control). Both keep
// working while a message box is open, when the windows take no clicks.
class DemoConsole : public QObject {
    Q_OBJECT

public:
    explicit DemoConsole(DemoBench& bench, QObject* parent = nullptr);
    ~DemoConsole() override;

    // Runs one command line and returns the answer shown to the person.
    QString execute(const QString& line);
    static QString usage();

private:
    void watch(int fd, QSocketNotifier*& notifier);
    void readFrom(int fd, QByteArray& pending, QSocketNotifier* notifier);

    DemoBench& bench;
    int fifoFd = -1;
    QSocketNotifier* stdinNotifier = nullptr;
    QSocketNotifier* fifoNotifier = nullptr;
    QByteArray stdinPending;
    QByteArray fifoPending;
};
