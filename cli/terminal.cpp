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
    if (!isTerminal(stderr) && terminal.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        terminal.write(prompt.toUtf8());
    } else {
        QTextStream err(stderr);
        err << prompt << Qt::flush;
    }
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes")
        || answer == QStringLiteral("д") || answer == QStringLiteral("да");
}
