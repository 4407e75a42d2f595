/*
 * Turns the end of a production line, the serial numbers written and the results of the modules
 * that failed, into an exit status, a JSON document and text. Failed results are split by their
 * flashed flag alone. A module that took the firmware but not its preset goes under notConfigured
 * in JSON and under its own heading in text, and the rest go under failed and "not written".
 * failureText lists every failure, flashed or not, one per line.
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

// Interrupted is passed over while another code is sought. Results Interrupted then ModuleFailed
// give ModuleFailed, Interrupted alone gives Interrupted, and an empty list gives Done.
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
    QJsonArray notConfigured;
    // The conditional only picks which array receives the object: the flashed flag decides,
    // whatever the exit code.
    for (const LineJob::Result& result : failed)
        (result.flashed ? notConfigured : notWritten)
            .append(QJsonObject { { "path", QString::fromLocal8Bit(result.path) },
                { "serial", result.serial }, { "usbSerial", result.usbSerial },
                { "exitCode", int(result.code) }, { "kind", result.kind },
                { "error", result.error } });
    return QJsonObject { { "written", QJsonArray::fromStringList(written) },
        { "notConfigured", notConfigured }, { "failed", notWritten } };
}

QString LineResults::failureText() const
{
    QStringList lines;
    for (const LineJob::Result& result : failed)
        lines << QStringLiteral("%1: %2").arg(result.name(), result.failureText());
    return lines.join(QLatin1Char('\n'));
}

QString LineResults::text() const
{
    QStringList lines { QCoreApplication::translate("LineResults", "Записано: %1%2")
                            .arg(written.size())
                            .arg(written.isEmpty() ? QString()
                                                   : QStringLiteral(" (%1)").arg(
                                                       written.join(QStringLiteral(", ")))) };
    // A module that took the firmware and not its preset runs the new firmware: neither written
    // as asked nor left as it was.
    for (const bool flashed : { true, false }) {
        // Flashed modules are told first, then those not written, and a group with no module
        // leaves no heading.
        QStringList names;
        for (const LineJob::Result& result : failed) {
            if (result.flashed == flashed)
                names << QStringLiteral("  %1: %2").arg(result.name(), result.failureText());
        }
        if (names.isEmpty())
            continue;
        // The heading carries the group's count: two flashed modules without their preset give a
        // heading ending in 2, followed by their two indented lines.
        lines << (flashed
                ? QCoreApplication::translate("LineResults", "Прошито, шаблон не применён: %1")
                      .arg(names.size())
                : QCoreApplication::translate("LineResults", "Не записано: %1").arg(names.size()))
              << names;
    }
    return lines.join(QLatin1Char('\n'));
}
