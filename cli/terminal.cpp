/*
 * Tests whether a stdio stream is a terminal through the platform's isatty and fileno, and asks a
 * yes/no question, reading the answer as one line from stdin.
 */
#include "terminal.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <io.h>
#define tarsvind_isatty _isatty
#define tarsvind_fileno _fileno
#else
#include <unistd.h>
#define tarsvind_isatty isatty
#define tarsvind_fileno fileno
#endif

bool Terminal::isTerminal(FILE* stream) { return tarsvind_isatty(tarsvind_fileno(stream)) == 1; }

bool Terminal::canAsk() { return isTerminal(stdin); }

bool Terminal::confirm(const QString& question)
{
    const QString prompt = question + QCoreApplication::translate("Terminal", " [д/Н] ");
    QFile terminal(QStringLiteral("/dev/tty"));
    // Aside when stderr is redirected and the terminal device opens: the prompt then goes to the
    // terminal, otherwise to stderr.
    const bool aside
        = !isTerminal(stderr) && terminal.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (aside)
        terminal.write(prompt.toUtf8());
    QTextStream err(stderr);
    if (!aside)
        err << prompt << Qt::flush;
    QTextStream in(stdin);
    const QString typed = in.readLine().trimmed();
    // Asked on the terminal aside from stderr (a log): the log keeps the question and its answer.
    if (aside)
        err << prompt << typed << '\n' << Qt::flush;
    // Trimmed and lowercased first, so " Да " counts as yes; an empty line or end of input is no.
    const QString answer = typed.toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes")
        || answer == QStringLiteral("д") || answer == QStringLiteral("да");
}
