/*
 * Records SIGINT and SIGTERM, plus SIGHUP outside Windows, in one sig_atomic_t flag that
 * interrupted() reads. The handler only sets that flag and, outside Windows, writes a fixed notice
 * to stderr with write().
 */
#include "interruptwatch.h"

#include <csignal>
#include <initializer_list>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void noteSignal(int)
{
    signalled = 1;
#ifndef Q_OS_WIN
    static const char notice[] = "\nПрервано: текущая операция будет завершена.\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, notice, sizeof notice - 1);
#endif
}

} // namespace

void InterruptWatch::install()
{
#ifdef Q_OS_WIN
    std::signal(SIGINT, noteSignal);
    std::signal(SIGTERM, noteSignal);
#else
    // No flags are set, so the handler stays installed after it runs and the signals are not
    // masked while it runs.
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP })
        sigaction(signal, &action, nullptr);
#endif
}

bool InterruptWatch::interrupted() { return signalled != 0; }
