/*
 * Renders ShiftReport figures as one HTML page meant to be printed by a browser. The page holds a
 * style sheet, headline tiles, tables, and two canvases that a bundled script fills from the
 * figures, which are serialized as JSON. render lays out the page; headline and the three table
 * methods turn the lists into escaped rows through the shared table helper. chartData gathers the
 * hour-by-station counts and first-pass percentages, and chartLibrary supplies the chart library
 * and the page's script from resources. When the figures are empty, the page carries only the
 * title, the period, a notice and the footer, with no script.
 */
#include "shifthtml.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QSet>

namespace {

// Translation under the ShiftHtml context, the same context the translate calls in render use.
QString tr(const char* source) { return QCoreApplication::translate("ShiftHtml", source); }

// Unlike the installation report, line breaks are left as they are and not turned into <br>.
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// So many serials of one failure are named on paper; --json names them all.
constexpr int serialsShown = 40;

QString timeText(const QDateTime& time)
{
    // Local time to the minute. chartData uses these labels as hour keys, so two hours with the
    // same label share a column.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString percent(int part, int whole)
{
    // One decimal place, for example 37 of 40 gives "92.5 %"; a zero or negative whole gives a
    // dash instead of a division.
    return whole > 0 ? QString::number(100.0 * part / whole, 'f', 1) + QStringLiteral(" %")
                     : QStringLiteral("—");
}

// Every head and cell is escaped here, so rows hold plain text.
QString table(const QStringList& heads, const QList<QStringList>& rows)
{
    QString html = QStringLiteral("<table><tr>");
    for (const QString& head : heads)
        html += QStringLiteral("<th>%1</th>").arg(escaped(head));
    html += QStringLiteral("</tr>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row)
            html += QStringLiteral("<td>%1</td>").arg(escaped(cell));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// For print, the page is A4 with 12 mm margins, charts are fixed at 180 mm wide, and headings,
// tables and charts are kept from splitting across pages.
constexpr const char* style = R"(
body { font-family: 'Open Sans', sans-serif; font-size: 10pt; color: #1c2833; margin: 16px; }
h1 { color: #1f5f9e; font-size: 16pt; margin: 0 0 4px; }
h2 { color: #1f5f9e; font-size: 12pt; margin: 18px 0 6px; }
.period { color: #5a6b7c; margin-bottom: 10px; }
.tiles { display: flex; gap: 8px; }
.tile { flex: 1; border: 1px solid #b8c4d0; border-radius: 4px; padding: 6px 10px; }
.tile b { display: block; font-size: 18pt; color: #1f5f9e; }
.chart { position: relative; height: 300px; }
.chart.small { height: 200px; }
table { width: 100%; border-collapse: collapse; }
th { background: #e8eef4; text-align: left; }
th, td { border: 1px solid #b8c4d0; padding: 3px 5px; vertical-align: top; }
.empty { font-size: 12pt; color: #5a6b7c; }
footer { color: #8a99a8; font-size: 8pt; margin-top: 14px; }
@page { size: A4; margin: 12mm; }
@media print {
  body { margin: 0; }
  .chart { width: 180mm; }
  h2, table, .chart { break-inside: avoid; }
  h2 { break-after: avoid; }
}
)";

} // namespace

QString ShiftHtml::title() { return tr("Сводка смены: запись модулей Tarsvind CAN Телематика"); }

// Any kind other than interrupted and refused, including failed, is shown as failed.
QString ShiftHtml::kindText(const QString& kind)
{
    if (kind == QLatin1String("interrupted"))
        return tr("прервана");
    if (kind == QLatin1String("refused"))
        return tr("отказ до записи");
    return tr("не удалась");
}

QString ShiftHtml::operationText(const QString& operation)
{
    // Any other operation, including a settings save, is shown as a settings write.
    if (operation == QLatin1String("firmware-write"))
        return tr("запись прошивки");
    if (operation == QLatin1String("restore"))
        return tr("восстановление настроек");
    return tr("запись настроек");
}

QString ShiftHtml::headline(const ShiftReport::Figures& figures)
{
    // Each tile shows its value large, above its label; both are escaped.
    const auto tile = [](const QString& label, const QString& value) {
        return QStringLiteral("<div class=\"tile\"><b>%1</b>%2</div>")
            .arg(escaped(value), escaped(label));
    };
    return QStringLiteral("<div class=\"tiles\">")
        + tile(tr("модулей записано"), QString::number(figures.modules))
        + tile(tr("с первой попытки"), percent(figures.firstPass(), figures.yieldModules()))
        + tile(tr("записей не удалось"), QString::number(figures.failed))
        + tile(tr("станций"), QString::number(figures.stations)) + QStringLiteral("</div>");
}

QString ShiftHtml::failuresTable(const ShiftReport::Figures& figures)
{
    QList<QStringList> rows;
    for (const ShiftReport::Failure& failure : figures.failures) {
        // For example, with 45 serials the first 40 are joined with commas, followed by a note of
        // 5 more.
        QString serials = failure.serials.mid(0, serialsShown).join(QStringLiteral(", "));
        if (failure.serials.size() > serialsShown)
            serials += tr(" и ещё %1").arg(failure.serials.size() - serialsShown);
        rows << QStringList { kindText(failure.kind), operationText(failure.operation),
            failure.station, QString::number(failure.count), serials };
    }
    return table({ tr("Что"), tr("Работа"), tr("Станция"), tr("Сколько"), tr("Модули") }, rows);
}

QString ShiftHtml::firmwareTable(const ShiftReport::Figures& figures)
{
    QList<QStringList> rows;
    for (const ShiftReport::Firmware& firmware : figures.firmware)
        rows << QStringList { firmware.identifier, firmware.firmware,
            QString::number(firmware.modules), QString::number(firmware.writes) };
    return table(
        { tr("Идентификатор"), tr("Версия прошивки"), tr("Модулей"), tr("Записей") }, rows);
}

QString ShiftHtml::timesTable(const ShiftReport::Figures& figures)
{
    QList<QStringList> rows;
    // Seconds with one decimal place.
    const auto seconds = [](double value) { return QString::number(value, 'f', 1); };
    for (const ShiftReport::Times& times : figures.times)
        rows << QStringList { times.station, QString::number(times.writes), seconds(times.median),
            seconds(times.p95) };
    return table(
        { tr("Станция"), tr("Записей"), tr("Медиана, с"), tr("95-й процентиль, с") }, rows);
}

// The charts' numbers: each station's writes that took and those that did not, hour by hour.
QByteArray ShiftHtml::chartData(const ShiftReport::Figures& figures)
{
    // Hours come in time order; keyed by index, each station's row is filled in one pass.
    QStringList hours;
    // Maps a label to its column. A label seen for the first time opens a new column, so the
    // columns follow the order in which the hours arrive.
    QHash<QString, int> hourAt;
    QMap<QString, QPair<QJsonArray, QJsonArray>> rows; // by station: ok, failed
    for (const ShiftReport::Hour& hour : figures.hours) {
        const QString label = timeText(hour.hour);
        if (!hourAt.contains(label)) {
            hourAt.insert(label, int(hours.size()));
            hours << label;
        }
        // Only registers the station. QMap keeps the stations sorted by name, and every series
        // uses that order.
        rows[hour.station];
    }
    // One zero-filled list per station, with one slot per hour label, made only once all labels
    // are known.
    QHash<QString, QPair<QList<int>, QList<int>>> counts;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        counts.insert(
            it.key(), qMakePair(QList<int>(hours.size(), 0), QList<int>(hours.size(), 0)));
    for (const ShiftReport::Hour& hour : figures.hours) {
        auto& count = counts[hour.station];
        const int at = hourAt.value(timeText(hour.hour));
        // Unconfirmed writes count with those that took. Example: A 10:00 ok 2, B 10:00 failed 1
        // and A 11:00 ok 3 give hours [10:00, 11:00], stations [A, B], ok [[2,3],[0,0]] and failed
        // [[0,0],[1,0]].
        count.first[at] += hour.ok + hour.unconfirmed;
        count.second[at] += hour.failed;
    }
    QStringList stations = rows.keys();
    QJsonArray ok;
    QJsonArray failed;
    for (const QString& station : std::as_const(stations)) {
        const auto& count = counts[station];
        QJsonArray okOf;
        QJsonArray failedOf;
        for (int k = 0; k < hours.size(); ++k) {
            okOf.append(count.first[k]);
            failedOf.append(count.second[k]);
        }
        ok.append(okOf);
        failed.append(failedOf);
    }
    QJsonArray yieldStations;
    QJsonArray yield;
    // The yield series keeps the order of figures.yields and its own station list, apart from the
    // hour series; a station with no modules gets 0.
    for (const ShiftReport::Yield& y : figures.yields) {
        yieldStations.append(y.station);
        yield.append(y.modules > 0 ? 100.0 * y.firstPass / y.modules : 0.0);
    }
    // The legend texts travel with the data, translated here.
    const QJsonObject text { { "ok", tr("записано") }, { "failed", tr("не удалось") },
        { "modules", tr("записей в час") }, { "yield", tr("с первой попытки, %") } };
    const QJsonObject data { { "stations", QJsonArray::fromStringList(stations) },
        { "hours", QJsonArray::fromStringList(hours) }, { "ok", ok }, { "failed", failed },
        { "yieldStations", yieldStations }, { "yield", yield }, { "text", text } };
    // Kept from ending the script element early, whatever a station's name holds.
    return QJsonDocument(data).toJson(QJsonDocument::Compact).replace("</", "<\\/");
}

QByteArray ShiftHtml::chartLibrary()
{
    // Both scripts come from the program's resources. If either cannot be opened, nothing is
    // returned and the page has no drawing script, while its tables are still written.
    QFile library(QStringLiteral(":/report/chart.umd.min.js"));
    QFile charts(QStringLiteral(":/report/shiftcharts.js"));
    if (!library.open(QIODevice::ReadOnly) || !charts.open(QIODevice::ReadOnly))
        return QByteArray();
    // The library comes first, and the page's own script follows after a newline.
    return library.readAll() + "\n" + charts.readAll();
}

QString ShiftHtml::render(const ShiftReport::Figures& figures)
{
    const QString language = QCoreApplication::translate(
        "ShiftHtml", "ru", "the language code of the report page (the lang attribute)");
    const ShiftReport::Period& period = figures.period;
    QString html = QStringLiteral("<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
                                  "<title>%2</title><style>%3</style></head><body>")
                       .arg(language, escaped(title()), QLatin1String(style));
    html += QStringLiteral("<h1>%1</h1>").arg(escaped(title()));
    // From and to are shown in local time; the to time is the end, which is not included.
    QString scope = tr("Период: %1 — %2").arg(timeText(period.from), timeText(period.to));
    scope
        += period.station.isEmpty() ? tr(", все станции") : tr(", станция %1").arg(period.station);
    html += QStringLiteral("<div class=\"period\">%1</div>").arg(escaped(scope));
    // Neither writes nor failures: a notice takes the place of the tiles, tables and scripts.
    if (figures.empty()) {
        html += QStringLiteral("<p class=\"empty\">%1</p>")
                    .arg(escaped(tr("За этот период в журнале нет записей в модули.")));
    } else {
        html += headline(figures);
        // Empty canvases with the ids hours and yield; the data for them follows in the figures
        // element near the end.
        html += QStringLiteral("<h2>%1</h2><div class=\"chart\"><canvas id=\"hours\"></canvas>"
                               "</div>")
                    .arg(escaped(tr("Записи по часам и станциям")));
        html += QStringLiteral("<h2>%1</h2><div class=\"chart small\"><canvas id=\"yield\">"
                               "</canvas></div>")
                    .arg(escaped(tr("Модули, записанные с первой попытки, по станциям")));
        html += QStringLiteral("<h2>%1</h2>").arg(escaped(tr("Отказы по видам")));
        html += figures.failures.isEmpty()
            ? QStringLiteral("<p>%1</p>").arg(escaped(tr("Отказов не было.")))
            : failuresTable(figures);
        html += QStringLiteral("<h2>%1</h2>").arg(escaped(tr("Записанные прошивки")));
        html += firmwareTable(figures);
        html += QStringLiteral("<h2>%1</h2>").arg(escaped(tr("Время записи")));
        html += timesTable(figures);
        // The data sits in a JSON script element, which the browser does not run; the library and
        // the page's script come after it.
        html += QStringLiteral("<script type=\"application/json\" id=\"figures\">%1</script>")
                    .arg(QString::fromUtf8(chartData(figures)));
        html += QStringLiteral("<script>%1</script>").arg(QString::fromUtf8(chartLibrary()));
    }
    // The footer gives the running program's version, not one carried with the figures.
    html += QStringLiteral("<footer>%1</footer>")
                .arg(escaped(tr("Программатор Tarsvind CAN Телематика %1")
                                 .arg(QCoreApplication::applicationVersion())));
    return html + QStringLiteral("</body></html>");
}
