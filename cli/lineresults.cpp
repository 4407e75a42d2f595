/*
 * Summarises a line run as an exit status, a JSON document and text: the serial numbers written
 * and, for each module not written, its name and whole error. Every failed result goes into one
 * failed list.
 */
#include "lineresults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

LineResults::LineResults(QList<QString> written, QList<LineJob::Result> failed)
    : written(std::move(written))
    , failed(std::move(failed))
{
}

// Interrupted counts only when nothing else failed: Interrupted followed by NoModule gives
// NoModule.
ExitCode LineResults::worst() const
{
    ExitCode code = ExitCode::Done;
    for (const LineJob::Result& result : failed) {
        if (result.code != ExitCode::Interrupted)
            return result.code;
        code = result.code;
    }
    return code;
}

QJsonObject LineResults::json() const
{
    QJsonArray notWritten;
    for (const LineJob::Result& result : failed)
        notWritten.append(QJsonObject { { "path", QString::fromLocal8Bit(result.path) },
            { "serial", result.serial }, { "exitCode", int(result.code) }, { "kind", result.kind },
            { "error", result.error } });
    return QJsonObject { { "written", QJsonArray::fromStringList(written) },
        { "failed", notWritten } };
}

QString LineResults::failureText() const
{
    QStringList lines;
    // Each line carries the whole error text after the module's name.
    for (const LineJob::Result& result : failed)
        lines << QStringLiteral("%1: %2").arg(result.name(), result.error);
    return lines.join(QLatin1Char('\n'));
}

QString LineResults::text() const
{
    QStringList lines { QCoreApplication::translate("LineResults", "Записано: %1%2")
                            .arg(written.size())
                            .arg(written.isEmpty() ? QString()
                                                   : QStringLiteral(" (%1)").arg(
                                                       written.join(QStringLiteral(", ")))) };
    // With no failures, the text is the written count alone, with no list after it when nothing
    // was written.
    if (!failed.isEmpty()) {
        lines << QCoreApplication::translate("LineResults", "Не записано: %1").arg(failed.size());
        for (const LineJob::Result& result : failed)
            lines << QStringLiteral("  %1: %2").arg(result.name(), result.error);
    }
    return lines.join(QLatin1Char('\n'));
}
