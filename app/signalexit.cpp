/*
 * Handles the first termination signal only. It stops new commands, then quits at once or, while a
 * write is under way, polls every WriteCheckMs and quits when the write ends. Later signals print
 * a notice on stderr, and only while that poll is running.
 */
#include "signalexit.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <utility>

SignalExit::SignalExit(Controls controls, QObject* parent)
    : QObject(parent)
    , controls(std::move(controls))
{
}

void SignalExit::onSignal(int signal)
{
    if (requested) {
        if (writeCheck && writeCheck->isActive()) {
            const QString line = tr("Сигнал %1 пропущен: программа закроется, как только "
                                    "закончится запись в модуль")
                                     .arg(signal);
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
            std::fflush(stderr);
        }
        return;
    }
    requested = true;
    // Refused first, then looked at: a write that starts in between is seen as under way.
    controls.refuseCommands();
    if (!controls.writing()) {
        controls.quit();
        return;
    }
    // The write's end is polled because Controls offers only the writing() query, not a notice
    // when it finishes.
    writeCheck = new QTimer(this);
    writeCheck->setInterval(WriteCheckMs);
    connect(writeCheck, &QTimer::timeout, this, &SignalExit::quitOnceWritten);
    writeCheck->start();
}

void SignalExit::quitOnceWritten()
{
    if (controls.writing())
        return;
    writeCheck->stop();
    controls.quit();
}
