/*
 * Puts a shift report's figures out as a JSON document and a short summary. With --output it
 * writes the rendered HTML page to the file, or, for a .pdf name, the PDF a browser prints from
 * that page. The free helpers turn each list in the figures into a JSON array of one object per
 * entry, and pdfFailed maps a failed print to an exit code and message. write checks that the file
 * may be written, renders, prints if asked, writes and only then reports.
 */
#include "shiftreportcommand.h"

#include "browserpdf.h"
#include "interruptwatch.h"
#include "outputfile.h"
#include "shifthtml.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

QString tr(const char* source) { return QCoreApplication::translate("ShiftReportCommand", source); }

QString iso(const QDateTime& time)
{
    // The time is re-expressed at its own UTC offset before formatting, so the instant is
    // unchanged.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QJsonArray hoursOf(const ShiftReport::Figures& figures)
{
    QJsonArray hours;
    for (const ShiftReport::Hour& hour : figures.hours)
        hours.append(QJsonObject { { "station", hour.station }, { "hour", iso(hour.hour) },
            { "ok", hour.ok }, { "failed", hour.failed }, { "unconfirmed", hour.unconfirmed } });
    return hours;
}

QJsonArray yieldsOf(const ShiftReport::Figures& figures)
{
    QJsonArray yields;
    for (const ShiftReport::Yield& yield : figures.yields)
        yields.append(QJsonObject { { "station", yield.station }, { "modules", yield.modules },
            { "firstPass", yield.firstPass } });
    return yields;
}

QJsonArray failuresOf(const ShiftReport::Figures& figures)
{
    QJsonArray failures;
    for (const ShiftReport::Failure& failure : figures.failures)
        failures.append(QJsonObject { { "kind", failure.kind }, { "operation", failure.operation },
            { "station", failure.station }, { "count", failure.count },
            { "serials", QJsonArray::fromStringList(failure.serials) } });
    return failures;
}

QJsonArray firmwareOf(const ShiftReport::Figures& figures)
{
    QJsonArray firmware;
    for (const ShiftReport::Firmware& item : figures.firmware)
        firmware.append(
            QJsonObject { { "identifier", item.identifier }, { "firmware", item.firmware },
                { "modules", item.modules }, { "writes", item.writes } });
    return firmware;
}

QJsonArray timesOf(const ShiftReport::Figures& figures)
{
    QJsonArray times;
    for (const ShiftReport::Times& item : figures.times)
        times.append(QJsonObject { { "station", item.station }, { "writes", item.writes },
            { "medianSeconds", item.median }, { "p95Seconds", item.p95 } });
    return times;
}

bool isPdf(const QString& name)
{
    // The suffix test ignores case, so ".PDF" also prints through the browser.
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

ExitCode pdfFailed(const BrowserPdf::Result& printed)
{
    using Problem = BrowserPdf::Problem;
    // A print stopped by a signal ends as an interruption, with the common notice, not as a file
    // failure.
    if (printed.problem == Problem::Stopped)
        return CliOutput::fail(ExitCode::Interrupted, CliOutput::kindOf(ExitCode::Interrupted),
            InterruptWatch::notice());
    if (printed.problem == Problem::NoBrowser)
        return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("no-browser"),
            QCoreApplication::translate("ShiftReportCommand",
                "Сводка не записана: PDF печатает браузер Chromium, а его на этой машине нет. "
                "Установите пакет chromium или укажите файл .html."));
    // The timeout is shown in whole seconds by integer division: a bound of 30000 ms would read
    // 30. Any other problem shows the browser's detail.
    const QString why = printed.problem == Problem::TimedOut
        ? QCoreApplication::translate("ShiftReportCommand", "браузер не напечатал страницу за %1 с")
              .arg(BrowserPdf::DefaultTimeoutMs / 1000)
        : printed.problem == Problem::NotPdf
        ? QCoreApplication::translate("ShiftReportCommand", "браузер выдал не PDF")
        : QCoreApplication::translate("ShiftReportCommand", "браузер не напечатал страницу (%1)")
              .arg(printed.detail);
    return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("pdf-failed"),
        QCoreApplication::translate(
            "ShiftReportCommand", "Сводка не записана: %1. Страница HTML пишется и без браузера.")
            .arg(why));
}

} // namespace

ShiftReportCommand::ShiftReportCommand(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

QJsonObject ShiftReportCommand::json(const ShiftReport::Figures& figures)
{
    const ShiftReport::Period& period = figures.period;
    // station is null rather than an empty string when the period is not limited to one station.
    return QJsonObject { { "from", iso(period.from) }, { "to", iso(period.to) },
        { "station", period.station.isEmpty() ? QJsonValue() : QJsonValue(period.station) },
        { "empty", figures.empty() }, { "modules", figures.modules }, { "writes", figures.writes },
        { "failed", figures.failed }, { "stations", figures.stations },
        { "firstPass", figures.firstPass() }, { "firstPassOf", figures.yieldModules() },
        { "hours", hoursOf(figures) }, { "yield", yieldsOf(figures) },
        { "failures", failuresOf(figures) }, { "firmware", firmwareOf(figures) },
        { "writeTimes", timesOf(figures) } };
}

QString ShiftReportCommand::summary(const ShiftReport::Figures& figures)
{
    // Empty figures get one sentence instead of a line of zero counts.
    if (figures.empty())
        return tr("За этот период в журнале нет записей в модули.");
    return tr("Модулей записано: %1, с первой попытки: %2 из %3, записей не удалось: %4, "
              "станций: %5")
        .arg(figures.modules)
        .arg(figures.firstPass())
        .arg(figures.yieldModules())
        .arg(figures.failed)
        .arg(figures.stations);
}

ExitCode ShiftReportCommand::write(const ShiftReport::Figures& figures)
{
    QJsonObject document = json(figures);
    QString path;
    if (!request.output.isEmpty()) {
        // --yes or --force allows an existing file to be overwritten. The check comes before
        // rendering, so a refused file costs no browser run.
        const OutputFile file(request.output, request.yes || request.force);
        if (const auto refused = file.allowed(tr("Сводка не записана.")))
            return CliOutput::fail(refused->code, refused->kind, refused->message);
        // The page is rendered only when a file is named. Without one, the text output is the
        // summary, not the page.
        QByteArray bytes = ShiftHtml::render(figures).toUtf8();
        if (isPdf(request.output)) {
            const BrowserPdf::Result printed
                = BrowserPdf::print(bytes, [] { return InterruptWatch::interrupted(); });
            if (printed.problem != BrowserPdf::Problem::None)
                return pdfFailed(printed);
            // The PDF replaces the HTML bytes, so both formats go through the same write below.
            bytes = printed.pdf;
        }
        QString error;
        if (!file.write(bytes, &error))
            return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("file-unwritable"),
                tr("Сводка не записана: %1").arg(error));
        path = file.path();
    }
    // file is null when nothing was written.
    document.insert("file", path.isEmpty() ? QJsonValue() : QJsonValue(path));
    QString text = summary(figures);
    if (!path.isEmpty())
        text += QLatin1Char('\n') + path;
    output.result(document, text);
    return ExitCode::Done;
}
