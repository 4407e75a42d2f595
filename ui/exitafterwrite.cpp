/*
 * Holds back the program's end until a running write finishes, checking the write state on a timer
 * every checkMs.
 */
#include "exitafterwrite.h"

#include <QTimer>

ExitAfterWrite::ExitAfterWrite(
    std::function<bool()> writing, std::function<void()> end, int checkMs, QObject* parent)
    : QObject(parent)
    , writeInProgress(std::move(writing))
    , programEnd(std::move(end))
    , wait(new QTimer(this))
{
    wait->setInterval(checkMs);
    connect(wait, &QTimer::timeout, this, &ExitAfterWrite::endOnceWritten);
}

void ExitAfterWrite::setProgramEnd(std::function<void()> end) { programEnd = std::move(end); }

void ExitAfterWrite::request()
{
    // An active timer means an exit is already pending, so a second request adds nothing.
    if (wait->isActive())
        return;
    if (!writeInProgress()) {
        programEnd();
        return;
    }
    wait->start();
}

void ExitAfterWrite::endOnceWritten()
{
    if (writeInProgress())
        return;
    // The timer stops before programEnd, so no later tick can end the program a second time.
    wait->stop();
    programEnd();
}
