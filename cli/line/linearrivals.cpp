/*
 * Collects modules for flash --all --wait. Only a positive waitSeconds limits the first wait, so a
 * negative value waits until a stop. Once any module is present, a quiet timer runs that every new
 * device path restarts. Gathering ends when settleMs pass with nothing new, when the first-module
 * deadline passes, or when a stop arrives.
 */
#include "linearrivals.h"

#include "clioutput.h"
#include "interruptwatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <atomic>

namespace {

// Read on every poll and in settleText; setSettleMs can change it at any time.
std::atomic<int> settleMs { LineArrivals::SettleMs };

QString nameOf(const ModuleBus::Module& module)
{
    return module.usbSerial.isEmpty() ? QString::fromLocal8Bit(module.path) : module.usbSerial;
}

QString settleText()
{
    // Rounds up to whole seconds: 2000 ms gives 2, 2500 ms gives 3.
    return QCoreApplication::translate(
        "LineArrivals", "запись начнётся, когда %1 с не будет новых модулей")
        .arg((settleMs + 999) / 1000);
}

} // namespace

void LineArrivals::setSettleMs(int ms) { settleMs = ms; }

QList<ModuleBus::Module> LineArrivals::gather(std::optional<int> waitSeconds)
{
    QElapsedTimer waited;
    waited.start();
    QList<ModuleBus::Module> present = ModuleBus::modules();
    if (!waitSeconds || *waitSeconds == 0)
        return present;
    if (present.isEmpty())
        CliOutput::note(QCoreApplication::translate(
            "LineArrivals", "Ожидание модулей… (закончить: Ctrl+C)"));
    else
        CliOutput::note(QCoreApplication::translate("LineArrivals", "Модулей на шине: %1; %2.")
                            .arg(present.size())
                            .arg(settleText()));
    // A module is known by its path, which is new at every plug-in.
    QSet<QByteArray> seen;
    for (const ModuleBus::Module& module : std::as_const(present))
        seen.insert(module.path);
    QElapsedTimer quiet;
    // Left unstarted when the bus is empty, so the waitSeconds deadline applies until the first
    // module comes.
    if (!present.isEmpty())
        quiet.start();
    while (!InterruptWatch::interrupted()) {
        if (quiet.isValid() && quiet.elapsed() >= settleMs)
            break;
        // The deadline is checked only while no module has come; after that, only quietness ends
        // the wait.
        if (!quiet.isValid() && *waitSeconds > 0 && waited.elapsed() >= qint64(*waitSeconds) * 1000)
            break;
        QThread::msleep(ModuleBus::PollMs);
        present = ModuleBus::modules();
        for (const ModuleBus::Module& module : std::as_const(present)) {
            if (seen.contains(module.path))
                continue;
            seen.insert(module.path);
            CliOutput::note(
                QCoreApplication::translate("LineArrivals", "Подключен модуль %1 (всего %2); %3.")
                    .arg(nameOf(module))
                    .arg(present.size())
                    .arg(settleText()));
            // Each new path restarts the quiet window; for example, a module arriving 1.5 s after
            // another pushes the end to 2 s after itself.
            quiet.start();
        }
    }
    // After settling, a fresh listing is taken; otherwise the last poll is returned, which may be
    // empty.
    return quiet.isValid() ? ModuleBus::modules() : present;
}
