#include "operationoutcome.h"

#include "protocolcodes.h"

#include <QStringList>

Result OperationOutcome::result() const
{
    if (!reports.isEmpty())
        return reports.last();
    Result none;
    none.error = ErrInternal;
    return none;
}

QString OperationOutcome::errorLine() const
{
    return oneLine(text.isEmpty() ? title : title + QLatin1Char('\n') + text);
}

QString OperationOutcome::oneLine(const QString& lines)
{
    QStringList parts;
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        const QString part = line.simplified();
        if (part.isEmpty())
            continue;
        if (!parts.isEmpty() && !QStringView(u".!?:;…").contains(parts.last().back()))
            parts.last() += QLatin1Char('.');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}
