/*
 * On Unix, SIGTERM, SIGINT and SIGHUP become s_received() on the object's thread. The handler
 * writes the signal's number as one byte into a non-blocking pipe, a QSocketNotifier on the read
 * end calls drain(), and drain() emits once per byte waiting. The pipe is shared by the file, so a
 * second object made while one lives sets nothing up and reports installed() false. Elsewhere
 * every member does nothing.
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX

namespace {

constexpr std::array<int, 3> handledSignals { SIGTERM, SIGINT, SIGHUP };

// Both ends are non-blocking: a handler never waits on a full pipe (the signal is then lost, but
// one is already waiting to be read), and the reader never waits on an empty one.
int pipeEnds[2] = { -1, -1 };

extern "C" void onTerminationSignal(int signal)
{
    // write() may change errno under the code the signal interrupted, so it is put back.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = savedErrno;
}

bool setHandler(int signal, void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls cut short by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(signal, &action, nullptr) == 0;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    // A pipe already open means another object holds the handlers.
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    handlersInstalled = true;
    for (const int signal : handledSignals)
        handlersInstalled = setHandler(signal, onTerminationSignal) && handlersInstalled;
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier)
        return;
    // Defaults come back before the pipe closes, so a late signal never writes to a closed
    // descriptor.
    for (const int signal : handledSignals)
        setHandler(signal, SIG_DFL);
    delete notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // Reset so that a later object can set up again.
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::drain()
{
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1)
        emit s_received(number);
}

#else

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::drain() { }

#endif

bool TerminationSignals::installed() const { return handlersInstalled; }
