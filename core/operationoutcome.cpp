#include "operationoutcome.h"

#include "protocolcodes.h"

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
    QString line = title;
    if (!text.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    return line.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}
