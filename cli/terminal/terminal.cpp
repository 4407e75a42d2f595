#include "terminal.h"

#include "interruptwatch.h"
#include "plaintext.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#define tarsvind_isatty _isatty
#define tarsvind_fileno _fileno
#else
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#define tarsvind_isatty isatty
#define tarsvind_fileno fileno
#endif

namespace {

// One line typed on stdin, read so that a signal ends the wait: Ctrl+C at a question is an
// answer, not a keystroke the question keeps waiting after.
std::optional<QString> typedLine()
{
#ifdef Q_OS_WIN
    QTextStream in(stdin);
    const QString line = in.readLine();
    return InterruptWatch::interrupted() ? std::nullopt : std::optional<QString>(line);
#else
    QByteArray line;
    while (!InterruptWatch::interrupted()) {
        // Polled in short steps: a signal that came just before the wait began is seen too.
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        const int ready = ::poll(&input, 1, 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == '\n')
            return QString::fromLocal8Bit(line);
        line += byte;
    }
    if (InterruptWatch::interrupted())
        return std::nullopt;
    return QString::fromLocal8Bit(line);
#endif
}

} // namespace

bool Terminal::isTerminal(FILE* stream) { return tarsvind_isatty(tarsvind_fileno(stream)) == 1; }

int Terminal::columns(FILE* stream)
{
    int width = 0;
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO info;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(tarsvind_fileno(stream)));
    if (GetConsoleScreenBufferInfo(handle, &info))
        width = info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size {};
    if (::ioctl(tarsvind_fileno(stream), TIOCGWINSZ, &size) == 0)
        width = size.ws_col;
#endif
    if (width > 0)
        return width;
    bool ok = false;
    const int told = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && told > 0 ? told : 80;
}

bool Terminal::canAsk() { return isTerminal(stdin); }

std::optional<bool> Terminal::confirm(const QString& question)
{
    const QString prompt
        = PlainText::lines(question + QCoreApplication::translate("Terminal", " [д/Н] "));
    QFile terminal(QStringLiteral("/dev/tty"));
    const bool aside
        = !isTerminal(stderr) && terminal.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (aside)
        terminal.write(prompt.toUtf8());
    QTextStream err(stderr);
    if (!aside)
        err << prompt << Qt::flush;
    const std::optional<QString> line = typedLine();
    // The line the signal ended: the answer shown is "no".
    const QString typed = line ? line->trimmed() : QString();
    if (!line && aside)
        terminal.write("\n");
    else if (!line)
        err << '\n' << Qt::flush;
    // Asked on the terminal aside from stderr (a log): the log keeps the question and its answer.
    if (aside)
        err << prompt << typed << '\n' << Qt::flush;
    if (!line)
        return std::nullopt;
    const QString answer = typed.toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes")
        || answer == QStringLiteral("д") || answer == QStringLiteral("да");
}
