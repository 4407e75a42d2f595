#include "terminal.h"

#include <QCoreApplication>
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

bool Terminal::canAsk() { return isTerminal(stdin) && isTerminal(stderr); }

bool Terminal::confirm(const QString& question)
{
    QTextStream err(stderr);
    err << question << QCoreApplication::translate("Terminal", " [д/Н] ") << Qt::flush;
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes")
        || answer == QStringLiteral("д") || answer == QStringLiteral("да");
}
