#pragma once

#include <QObject>

#include <functional>

class QTimer;

// Ends the programmer on a termination signal as its exit button does, except that a firmware
// write or a settings save under way finishes first: cut in half, it would leave the module
// without its firmware or its settings. Signals that arrive while it waits are ignored, each with
// one line on stderr saying why the programmer has not ended yet.
class SignalExit : public QObject {
    Q_OBJECT
public:
    struct Controls {
        std::function<void()> refuseCommands; // no command may start from now on
        std::function<bool()> writing; // a firmware write or settings save is under way
        std::function<void()> quit; // what the exit button does
    };

    explicit SignalExit(Controls controls, QObject* parent = nullptr);

    static constexpr int WriteCheckMs = 20;

public slots:
    void onSignal(int signal);

private:
    void quitOnceWritten();

    Controls controls;
    QTimer* writeCheck = nullptr;
    bool requested = false;
};
