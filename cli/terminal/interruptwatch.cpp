#include "interruptwatch.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Lock-free atomics: the signal may be handled on any thread (several modules are written at
// once), and whoever asks may be another.
std::atomic<int> signalled { 0 }; // the first signal's number
std::atomic<bool> deferred { false }; // the notice is the display's to write
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Translated and encoded before the handlers go in: the handler itself may only write bytes.
char notice[256] = {};
std::size_t noticeLength = 0;

QString noticeLine()
{
    return QCoreApplication::translate("InterruptWatch",
        "Прервано: модуль больше не будет записываться; запись, которая уже идёт, будет "
        "завершена.");
}

void prepareNotice()
{
    const QByteArray text = (QLatin1Char('\n') + noticeLine() + QLatin1Char('\n')).toUtf8();
    noticeLength = std::min<std::size_t>(std::size_t(text.size()), sizeof notice);
    std::memcpy(notice, text.constData(), noticeLength);
}

extern "C" void noteSignal(int number)
{
    int none = 0;
    signalled.compare_exchange_strong(none, number);
#ifndef Q_OS_WIN
    if (!deferred) {
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, notice, noticeLength);
    }
#endif
}

} // namespace

void InterruptWatch::install()
{
    prepareNotice();
#ifdef Q_OS_WIN
    std::signal(SIGINT, noteSignal);
    std::signal(SIGTERM, noteSignal);
#else
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP })
        sigaction(signal, &action, nullptr);
#endif
}

bool InterruptWatch::interrupted() { return signalled != 0; }

int InterruptWatch::exitStatus()
{
    const int number = signalled;
    return number == 0 ? 0 : 128 + number;
}

void InterruptWatch::deferNotice(bool defer) { deferred = defer; }

bool InterruptWatch::noticeDeferred() { return deferred; }

QString InterruptWatch::notice() { return noticeLine(); }

QString InterruptWatch::finishedText()
{
    return QCoreApplication::translate("InterruptWatch",
        "Остановлено сигналом (код %1): то, что уже шло, завершено, как сказано выше; больше "
        "ничего не сделано.")
        .arg(exitStatus());
}
