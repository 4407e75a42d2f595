#pragma once

#include <QObject>

#include <functional>

class QTimer;

// Cut in half, a firmware write leaves the module without firmware and a save without its
// settings, and the controller is not given long enough at teardown for a whole write. So an
// exit asked for during a write waits, the screens still up and showing its progress, and ends
// the program when the write has ended.
class ExitAfterWrite : public QObject {
    Q_OBJECT

public:
    // `writing` tells whether a write runs; `end` ends the program.
    ExitAfterWrite(std::function<bool()> writing, std::function<void()> end, int checkMs,
        QObject* parent = nullptr);

    void setProgramEnd(std::function<void()> end);
    // Ends the program now, or once the write under way has ended; asking again while waiting
    // changes nothing.
    void request();

public slots:
    // One look whether the write has ended; the timer calls it.
    void endOnceWritten();

private:
    std::function<bool()> writeInProgress;
    std::function<void()> programEnd;
    QTimer* wait = nullptr;
};
