#include "commandtable.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

// Writes the bash completion from its template: the commands, and the options each takes, as the
// command table has them, so the completion offers what the parser accepts.
//   tarsvind-cli-completion TEMPLATE OUTPUT
int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE OUTPUT\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(in.readAll());
    QStringList options;
    for (const CommandTable::Row* row = CommandTable::begin(); row != CommandTable::end(); ++row) {
        QStringList taken;
        for (const QString& option : CommandTable::options(*row, true))
            taken << QStringLiteral("--") + option;
        if (!taken.isEmpty())
            options << QStringLiteral("        %1) options+=\" %2\" ;;")
                           .arg(QString::fromLatin1(row->name), taken.join(QLatin1Char(' ')));
    }
    const QStringList names = CommandTable::names();
    text.replace(QLatin1String("@COMMANDS@"), names.join(QLatin1Char(' ')));
    text.replace(QLatin1String("@COMMAND_PATTERN@"), names.join(QLatin1Char('|')));
    text.replace(QLatin1String("@COMMAND_OPTIONS@"), options.join(QLatin1Char('\n')));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(text.toUtf8()) != text.toUtf8().size() || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
