/*
 * Runs the command-line `record report` against a database server that is started once for the
 * class and holds a generated month of data for two stations. It checks the report's JSON figures,
 * its HTML page and its PDF output. initTestCase starts the server and opens the "check"
 * connection that ask shares. It then lets `record sync` create the schema and inserts the month,
 * which most later tests read. report and environment build each CLI run with the record URL and
 * TZ=UTC, so the report's hours line up with the UTC timestamps that were generated. Expected
 * counts are derived from days, hours and perHour, and the browser tests use a real browser when
 * one is found, or shell scripts named through TARSVIND_BROWSER to force the failure paths.
 */
#include "clirun.h"
#include "pgserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>

// `record report` against a real PostgreSQL holding a generated month of two stations whose
// counts are known from how it was made; the page it writes opened in a real headless Chromium.
class tst_ShiftReport : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots. If it fails, QtTest skips them, and nearly all of them
    // read the month it stores.
    void initTestCase();

    void monthOfTwoStations();
    void oneStationForTwoDays();
    void emptyPeriodSaidSo();
    void unreachableRecordIsStatus8();
    void pageDrawnByChromium();
    void pdfByTheFileName();
    void pdfNotMadeLeavesNothing_data();
    void pdfNotMadeLeavesNothing();
    void pdfPrintStoppedBySignal();

private:
    // Takes the URL as a parameter so unreachableRecordIsStatus8 can point the CLI at a socket
    // directory that does not exist, while the other tests use the server's URL.
    QProcessEnvironment environment(const QString& url) const;
    CliRun report(const QStringList& arguments) const;
    // Runs SQL on the shared "check" connection. A failure only prints a warning, so callers must
    // test isActive() or next() themselves.
    QSqlQuery ask(const QString& sql);

    // Kept for the whole class; its url() feeds both the check connection and every CLI run.
    PgServer server;
    // Serves as the working directory and data root for every CLI run; pages, PDFs and fake
    // browser scripts are written here too.
    QTemporaryDir dir;
};

namespace {

// The month: 30 days from 2026-03-01 (UTC), hours 8 to 15, four modules an hour at each station,
// each written once and taking, in so many seconds (30, 35, 40, 45 by module). Before its write
// that took, module 0 of 08:00 failed first (5 s); on line-b module 1 of 09:00 was cut off first;
// on even days module 2 of 10:00 was refused before anything was written. Reads and the first
// lines of writes are there too and count for nothing.
constexpr int days = 30;
// These must match the generate_series ranges in the SQL below (0..29, 8..15, 0..3); changing one
// without the other breaks every expected count.
constexpr int hours = 8;
constexpr int perHour = 4;

// Each row of w is one module and gives an ok write, its started line and an info read. The
// filtered branches add 60 failures at 08:00 module 0 on both stations, 30 cut-offs on line-b and
// 30 refusals (15 even days × 2 stations). Serials read station-day-hour-module, for example
// line-b-0-9-1, which is the form expectedSerials rebuilds.
const char* const generated = R"(
WITH w AS (
  SELECT s.station, d, h, m, s.station || '-' || d || '-' || h || '-' || m AS serial,
         timestamptz '2026-03-01 00:00:00+00' + d * interval '1 day' + h * interval '1 hour'
           + m * interval '5 minutes' AS at
  FROM (VALUES ('line-a'), ('line-b')) AS s(station), generate_series(0, 29) d,
       generate_series(8, 15) h, generate_series(0, 3) m)
INSERT INTO operations (id, write_id, station, time, operation, result, identifier, serial,
                        firmware_after, details)
SELECT serial || '-ok', serial || '-w', station, at + interval '2 minutes', 'firmware-write', 'ok',
       'T-0102-0300', serial, CASE WHEN d < 15 THEN '1.03.4501' ELSE '1.04.0001' END,
       jsonb_build_object('ended', at + interval '2 minutes' + (30 + 5 * m) * interval '1 second')
FROM w
UNION ALL
SELECT serial || '-started', serial || '-w', station, at + interval '2 minutes', 'firmware-write',
       'started', 'T-0102-0300', serial, NULL, '{}'::jsonb
FROM w
UNION ALL
SELECT serial || '-info', NULL, station, at, 'info', 'ok', 'T-0102-0300', serial, NULL, '{}'
FROM w
UNION ALL
SELECT serial || '-failed', serial || '-f', station, at, 'firmware-write', 'failed',
       'T-0102-0300', serial, NULL, jsonb_build_object('ended', at + interval '5 seconds')
FROM w WHERE m = 0 AND h = 8
UNION ALL
SELECT serial || '-cut', serial || '-c', station, at, 'firmware-write', 'interrupted',
       'T-0102-0300', serial, NULL, '{}'
FROM w WHERE station = 'line-b' AND m = 1 AND h = 9
UNION ALL
SELECT serial || '-refused', serial || '-r', station, at, 'firmware-write', 'failed',
       'T-0102-0300', serial, NULL,
       jsonb_build_object('refused', true, 'ended', at + interval '1 second')
FROM w WHERE m = 2 AND h = 10 AND d % 2 = 0
)";

// Interpolates linearly between sorted neighbours at fraction × (n−1). One station's 990 durations
// give 0.5 × 989 = 494.5, between items 494 and 495 (both 35), and 0.95 × 989 = 939.55, between
// items 939 and 940 (both 45). The list is taken by value, so sorting it leaves the caller's list
// unchanged.
double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double at = fraction * double(values.size() - 1);
    const int below = int(at);
    // Hit when fraction is 1 or when there is a single value, where below + 1 would run past the
    // end.
    if (below + 1 >= values.size())
        return values.last();
    return values[below] + (at - below) * (values[below + 1] - values[below]);
}

// Sorted so the comparison with expectedSerials does not depend on the order in which the report
// lists serials.
QStringList serialsOf(const QJsonValue& value)
{
    QStringList serials;
    for (const QJsonValue& serial : value.toArray())
        serials << serial.toString();
    serials.sort();
    return serials;
}

// Builds serials for one station, hour and module on day 0 and then every everyNthDay. A step of 2
// gives the 15 even days of refusals; a step of 1 gives all 30 days.
QStringList expectedSerials(const QString& station, int hour, int module, int everyNthDay)
{
    QStringList serials;
    for (int day = 0; day < days; day += everyNthDay)
        serials << QStringLiteral("%1-%2-%3-%4").arg(station).arg(day).arg(hour).arg(module);
    serials.sort();
    return serials;
}

// Empty when no executable named chromium is on PATH; the browser tests then skip.
QString chromium() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

// The week's figures as a PDF prints them, read back from its text, on A4 paper, without the
// browser's own header or footer.
void checkPrinted(const QString& pdf)
{
    QProcess text;
    // Writes the PDF's text to standard output. The checks below look for the report's heading,
    // the firmware identifier and the serial of day 0's cut-off write.
    text.start("pdftotext", { "-layout", pdf, "-" });
    QVERIFY(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains("Сводка смены") && printed.contains("T-0102-0300")
            && printed.contains("line-b-0-9-1"),
        qPrintable(printed));
    QVERIFY2(!printed.contains("file://"), "the browser's header or footer was printed");
    QProcess info;
    info.start("pdfinfo", { pdf });
    QVERIFY(info.waitForFinished(60000));
    // Only the "(A4)" tag that pdfinfo prints beside the page size is checked.
    QVERIFY2(info.readAllStandardOutput().contains("(A4)"), "not printed on A4");
}

} // namespace

void tst_ShiftReport::initTestCase()
{
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // Connection "check" is the one ask uses. The option lowers server notices to warnings, so the
    // DROP ... IF EXISTS below stays quiet.
    QSqlDatabase::addDatabase("QPSQL", "check")
        .setConnectOptions(server.url() + " options='-c client_min_messages=warning'");
    // database() opens the named connection by default, so this line checks that the server
    // accepts it.
    QVERIFY(QSqlDatabase::database("check").isOpen());
    // Cleared first so that the CLI, not a leftover table from an earlier run, creates the schema.
    ask("DROP TABLE IF EXISTS operations, schema_version CASCADE");
    // The schema as a station makes it: its first sending, of a journal with nothing in it.
    const CliRun sync = report({ "record", "sync" });
    // `record sync` with an empty journal creates the tables the way a station would before it has
    // sent anything.
    QVERIFY2(sync.exitCode == 0, qPrintable(sync.errText()));
    // isActive() is true only if the INSERT ran; ask has already warned with the server's message
    // otherwise.
    QVERIFY2(ask(QString::fromLatin1(generated)).isActive(), "the month was not stored");
}

QSqlQuery tst_ShiftReport::ask(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database("check"));
    if (!query.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

QProcessEnvironment tst_ShiftReport::environment(const QString& url) const
{
    // Uses CliRun's base environment, rooted in the temporary dir.
    QProcessEnvironment environment = CliRun::environment(QStringLiteral("none"), dir.path());
    environment.insert("TARSVIND_RECORD_URL", url);
    // The report's hours are this machine's: the month was made in UTC.
    environment.insert("TZ", "UTC");
    return environment;
}

CliRun tst_ShiftReport::report(const QStringList& arguments) const
{
    return CliRun::runIn(arguments, environment(server.url()), dir.path());
}

void tst_ShiftReport::monthOfTwoStations()
{
    const CliRun run
        = report({ "record", "report", "--from", "2026-03-01", "--to", "2026-04-01", "--json" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    const QJsonObject figures = run.json();
    // 2 stations × 30 days × 8 hours × 4 modules = 1920 modules, each with one ok write.
    const int modules = 2 * days * hours * perHour;
    QCOMPARE(figures.value("empty").toBool(), false);
    QCOMPARE(figures.value("modules").toInt(), modules);
    // Counts ok writes plus 60 failed and 30 cut off: 1920 + 90 = 2010. Refused attempts wrote
    // nothing, and started and info lines are not writes.
    QCOMPARE(figures.value("writes").toInt(), modules + 2 * days + days);
    // The failed count includes the cut-offs (60 + 30 = 90) and leaves out the 30 refusals.
    QCOMPARE(figures.value("failed").toInt(), 2 * days + days);
    QCOMPARE(figures.value("stations").toInt(), 2);
    // 1920 − 90 = 1830. A refused module still passes first time, because nothing was written
    // before the write that took.
    QCOMPARE(figures.value("firstPass").toInt(), modules - 2 * days - days);
    QCOMPARE(figures.value("firstPassOf").toInt(), modules);
    // The same counted by the test's own questions of the table.
    QSqlQuery counted = ask("SELECT count(DISTINCT serial) FROM operations"
                            " WHERE operation = 'firmware-write' AND result = 'ok'");
    QVERIFY(counted.next());
    QCOMPARE(figures.value("modules").toInt(), counted.value(0).toInt());
    // `?` is the jsonb key-exists operator, so this counts failed and interrupted rows other than
    // refusals, which is 90.
    counted = ask("SELECT count(*) FROM operations WHERE result IN ('failed', 'interrupted')"
                  " AND NOT details ? 'refused'");
    QVERIFY(counted.next());
    QCOMPARE(figures.value("failed").toInt(), counted.value(0).toInt());

    const QJsonArray hourly = figures.value("hours").toArray();
    // One bucket for each station and each hour of each day: 2 × 30 × 8 = 480.
    QCOMPARE(hourly.size(), 2 * days * hours);
    QMap<QString, int> failedAt;
    for (const QJsonValue& value : hourly) {
        const QJsonObject hour = value.toObject();
        // Every hour holds four ok writes, whether or not a failure came before one of them.
        QCOMPARE(hour.value("ok").toInt(), perHour);
        // mid(11, 2) takes the HH after the T of an ISO date-time; failures are summed per station
        // and hour over all days.
        if (hour.value("failed").toInt() > 0)
            failedAt[hour.value("station").toString() + ' '
                + hour.value("hour").toString().mid(11, 2)]
                += hour.value("failed").toInt();
    }
    // Only three station-hours carry failures, 30 each: 08:00 on both stations and the 09:00
    // cut-off on line-b.
    QCOMPARE(failedAt,
        (QMap<QString, int> {
            { "line-a 08", days }, { "line-b 08", days }, { "line-b 09", days } }));

    const QJsonArray yields = figures.value("yield").toArray();
    QCOMPARE(yields.size(), 2);
    QCOMPARE(yields[0].toObject().value("station").toString(), QStringLiteral("line-a"));
    // Each station has 960 modules. line-a loses 30 to its 08:00 failures, and line-b loses 60
    // because its cut-offs also count.
    QCOMPARE(yields[0].toObject().value("firstPass").toInt(), modules / 2 - days);
    QCOMPARE(yields[1].toObject().value("firstPass").toInt(), modules / 2 - 2 * days);

    QMap<QString, QStringList> failures;
    for (const QJsonValue& value : figures.value("failures").toArray()) {
        const QJsonObject failure = value.toObject();
        QCOMPARE(failure.value("operation").toString(), QStringLiteral("firmware-write"));
        // Each failure group's count must equal the number of serials it lists.
        QCOMPARE(failure.value("count").toInt(), failure.value("serials").toArray().size());
        failures[failure.value("kind").toString() + ' ' + failure.value("station").toString()]
            = serialsOf(failure.value("serials"));
    }
    // Keys are kind then station. Refusals occur only on even days, hence a step of 2 for them.
    QCOMPARE(failures,
        (QMap<QString, QStringList> { { "failed line-a", expectedSerials("line-a", 8, 0, 1) },
            { "failed line-b", expectedSerials("line-b", 8, 0, 1) },
            { "interrupted line-b", expectedSerials("line-b", 9, 1, 1) },
            { "refused line-a", expectedSerials("line-a", 10, 2, 2) },
            { "refused line-b", expectedSerials("line-b", 10, 2, 2) } }));

    const QJsonArray firmware = figures.value("firmware").toArray();
    QCOMPARE(firmware.size(), 2);
    for (const QJsonValue& value : firmware) {
        QCOMPARE(value.toObject().value("identifier").toString(), QStringLiteral("T-0102-0300"));
        QCOMPARE(value.toObject().value("modules").toInt(), modules / 2);
    }
    // The older firmware was written on days 0–14 and the newer on days 15–29, so each has 960
    // modules and the older one is listed first.
    QCOMPARE(firmware[0].toObject().value("firmware").toString(), QStringLiteral("1.03.4501"));
    QCOMPARE(firmware[1].toObject().value("firmware").toString(), QStringLiteral("1.04.0001"));

    // Each station: its writes that took, 30 to 45 s by module, and its failed ones, 5 s; a
    // write cut off never said when it ended, and a refused one never wrote.
    QList<double> seconds;
    // One station's durations: 240 hours × (30, 35, 40, 45) plus 30 failed writes of 5 s, 990 in
    // all.
    for (int k = 0; k < days * hours; ++k)
        seconds << 30 << 35 << 40 << 45;
    for (int k = 0; k < days; ++k)
        seconds << 5;
    const QJsonArray times = figures.value("writeTimes").toArray();
    QCOMPARE(times.size(), 2);
    for (const QJsonValue& value : times) {
        // Both stations report 990 timed writes, because line-b's cut-offs have no ended time.
        QCOMPARE(value.toObject().value("writes").toInt(), int(seconds.size()));
        // QCOMPARE on doubles uses a fuzzy comparison, so the test's interpolation need not match
        // the CLI's to the last bit.
        QCOMPARE(value.toObject().value("medianSeconds").toDouble(), percentile(seconds, 0.5));
        QCOMPARE(value.toObject().value("p95Seconds").toDouble(), percentile(seconds, 0.95));
    }
}

void tst_ShiftReport::oneStationForTwoDays()
{
    const CliRun run = report({ "record", "report", "--from", "2026-03-10", "--to", "2026-03-12",
        "--station", "line-b", "--json" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    const QJsonObject figures = run.json();
    QCOMPARE(figures.value("station").toString(), QStringLiteral("line-b"));
    // The range covers two days of line-b: 2 × 8 × 4 = 64 modules.
    QCOMPARE(figures.value("modules").toInt(), 2 * hours * perHour);
    // Each of the two days adds one 08:00 failure and one 09:00 cut-off: 2 × 2 = 4.
    QCOMPARE(figures.value("failed").toInt(), 4);
    QCOMPARE(figures.value("stations").toInt(), 1);
    QCOMPARE(figures.value("firstPass").toInt(), 2 * hours * perHour - 4);
    // Only one station's hours are present: 2 × 8 = 16 buckets.
    QCOMPARE(figures.value("hours").toArray().size(), 2 * hours);
    // Day 10 is even: its refused write is there, day 11's is not.
    int refused = 0;
    for (const QJsonValue& failure : figures.value("failures").toArray())
        refused += failure.toObject().value("kind") == QJsonValue("refused")
            ? failure.toObject().value("count").toInt()
            : 0;
    QCOMPARE(refused, 1);
}

void tst_ShiftReport::emptyPeriodSaidSo()
{
    const QString page = dir.filePath("empty.html");
    // This month lies before the generated data, so no rows fall in the range.
    const CliRun run = report(
        { "record", "report", "--from", "2026-01-01", "--to", "2026-02-01", "--output", page });
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    // The empty-period message must appear both on standard output and in the written page.
    QVERIFY2(run.outText().contains("нет записей в модули"), qPrintable(run.outText()));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains("нет записей в модули"));
    // No canvas element means no chart was put on the empty page.
    QVERIFY(!html.contains("<canvas"));
    const CliRun json
        = report({ "record", "report", "--from", "2026-01-01", "--to", "2026-02-01", "--json" });
    // A JSON run over the same period must also report empty with zero modules.
    QCOMPARE(json.json().value("empty").toBool(), true);
    QCOMPARE(json.json().value("modules").toInt(), 0);
}

void tst_ShiftReport::unreachableRecordIsStatus8()
{
    // The host is a path under the temp dir that does not exist. The client library takes a
    // leading slash as a socket directory, so connecting fails.
    const QString url = QStringLiteral("host=%1/nothing-here dbname=tarsvind").arg(dir.path());
    const CliRun run = CliRun::runIn(
        { "record", "report", "--from", "2026-03-01", "--json" }, environment(url), dir.path());
    QCOMPARE(run.exitCode, 8);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("record-unavailable"));
}

// The page as a browser shows it and prints it: both charts drawn, nothing said on the console,
// the figures on A4 paper.
void tst_ShiftReport::pageDrawnByChromium()
{
    if (chromium().isEmpty())
        QSKIP("chromium is not installed (scripts/setup installs it)");
    const QString page = dir.filePath("month.html");
    const CliRun run = report(
        { "record", "report", "--from", "2026-03-01", "--to", "2026-03-08", "--output", page });
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    // Runs the browser headless with background services off and logging sent to stderr, so the
    // page's console output can be checked.
    const QStringList common { "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--enable-logging=stderr", "--v=0", "--window-size=1240,1754", "--no-pdf-header-footer" };
    // Each call gets a fresh profile dir that is removed when the lambda returns. A QVERIFY inside
    // the lambda only returns from the lambda, so the caller carries on to its next check.
    const auto open = [&](const QString& what, QByteArray* out, QByteArray* err) {
        QTemporaryDir profile;
        QProcess browser;
        browser.start(chromium(),
            common
                + QStringList { "--user-data-dir=" + profile.path(), what,
                    QUrl::fromLocalFile(page).toString() });
        QVERIFY(browser.waitForFinished(180000));
        *out = browser.readAllStandardOutput();
        *err = browser.readAllStandardError();
        QVERIFY2(browser.exitCode() == 0, err->constData());
    };
    QByteArray dom;
    QByteArray log;
    open("--dump-dom", &dom, &log);
    // The DOM is dumped after the page's scripts have run and must carry data-charts="2".
    QVERIFY2(dom.contains("data-charts=\"2\""), log.constData());
    // With logging on stderr, a CONSOLE or Uncaught line means the page wrote to its console or
    // threw an error.
    QVERIFY2(!log.contains("CONSOLE") && !log.contains("Uncaught"), log.constData());
    QByteArray ignored;
    const QString shot = dir.filePath("month.png");
    open("--screenshot=" + shot, &ignored, &log);
    // A file over 10000 bytes is taken as a screenshot with content rather than a blank one.
    QVERIFY2(QFileInfo(shot).size() > 10000, log.constData());
    const QString pdf = dir.filePath("month.pdf");
    open("--print-to-pdf=" + pdf, &ignored, &log);
    checkPrinted(pdf);
    // checkPrinted's QVERIFY only returns from that helper, so its failure is read here before any
    // files are copied.
    if (QTest::currentTestFailed())
        return;
    // When this variable names a directory, copies of the page, the screenshot and the PDF are
    // kept there for inspection.
    if (qEnvironmentVariableIsSet("TARSVIND_KEEP_SHIFT_REPORT")) {
        const QString kept = qEnvironmentVariable("TARSVIND_KEEP_SHIFT_REPORT");
        for (const QString& file : { page, shot, pdf })
            QFile::copy(file, kept + '/' + QFileInfo(file).fileName());
    }
}

// A name ending in .pdf gets the page as Chromium prints it: the same figures, on A4.
void tst_ShiftReport::pdfByTheFileName()
{
    if (chromium().isEmpty())
        QSKIP("chromium is not installed (scripts/setup installs it)");
    // The extension is upper case, so the PDF must be chosen by the name's ending regardless of
    // case.
    const QString pdf = dir.filePath("week.PDF");
    const CliRun run = report({ "record", "report", "--from", "2026-03-01", "--to", "2026-03-08",
        "--output", pdf, "--json" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    QCOMPARE(run.json().value("file").toString(), pdf);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first five bytes must be the PDF signature.
    QVERIFY(file.read(5) == "%PDF-");
    checkPrinted(pdf);
    if (QTest::currentTestFailed())
        return;
    if (qEnvironmentVariableIsSet("TARSVIND_KEEP_SHIFT_REPORT"))
        QFile::copy(pdf, qEnvironmentVariable("TARSVIND_KEEP_SHIFT_REPORT") + "/cli-week.pdf");
}

void tst_ShiftReport::pdfNotMadeLeavesNothing_data()
{
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    // A value starting with / is used as the browser path as is; any other value is a shell body
    // that the test writes into a script.
    QTest::newRow("no browser") << "/nonexistent/chromium"
                                << "no-browser"
                                << "chromium";
    QTest::newRow("browser fails") << "echo 'cannot open display' >&2; exit 3"
                                   << "pdf-failed"
                                   << "cannot open display";
    // This script writes HTML to the path after --print-to-pdf=, so the CLI must notice that the
    // output is not a PDF.
    QTest::newRow("browser prints no PDF")
        << "for a; do case $a in --print-to-pdf=*) echo '<html>' > \"${a#*=}\";; esac; done"
        << "pdf-failed"
        << "не PDF";
}

// Whatever stops the print, the name keeps what it had and the reason is said.
void tst_ShiftReport::pdfNotMadeLeavesNothing()
{
    QFETCH(QString, browser);
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QString program = browser;
    // The script is named after the data tag with dashes for spaces, for example browser-fails, so
    // each row gets its own file.
    if (!browser.startsWith('/')) {
        program = dir.filePath(QString::fromLatin1(QTest::currentDataTag())
                                   .replace(QLatin1Char(' '), QLatin1Char('-')));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + browser.toUtf8() + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QString pdf = dir.filePath("kept.pdf");
    QFile kept(pdf);
    QVERIFY(kept.open(QIODevice::WriteOnly));
    // Gives the file known content, which it must still hold after the failed print.
    kept.write("earlier");
    kept.close();
    QProcessEnvironment environment = this->environment(server.url());
    environment.insert("TARSVIND_BROWSER", program);
    const CliRun run = CliRun::runIn(
        { "record", "report", "--from", "2026-03-01", "--output", pdf, "--yes", "--json" },
        environment, dir.path());
    // Each of the three rows must end with exit status 4; they differ only in error kind and
    // message.
    QCOMPARE(run.exitCode, 4);
    QCOMPARE(run.error().value("kind").toString(), kind);
    QVERIFY2(run.error().value("message").toString().contains(said), qPrintable(run.errText()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
}

// SIGTERM while the browser prints: the command ends at once with the signal's status, writes
// nothing, and leaves no browser behind.
void tst_ShiftReport::pdfPrintStoppedBySignal()
{
    const QString marker = dir.filePath("printing");
    const QString program = dir.filePath("hanging-browser");
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its PID to a temporary name and then renames it, so the test never reads a
    // half-written marker. exec lets sleep keep that same PID.
    script.write(
        QStringLiteral("#!/bin/sh\necho $$ > '%1.tmp' && mv '%1.tmp' '%1'\nexec sleep 600\n")
            .arg(marker)
            .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    QProcessEnvironment environment = this->environment(server.url());
    environment.insert("TARSVIND_BROWSER", program);
    const QString pdf = dir.filePath("stopped.pdf");
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(
        CLI_PROGRAM, { "record", "report", "--from", "2026-03-01", "--output", pdf, "--json" });
    // Once the marker exists, the CLI has reached the print step and started the browser.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 120000);
    QFile told(marker);
    QVERIFY(told.open(QIODevice::ReadOnly));
    const pid_t browser = told.readAll().trimmed().toInt();
    QVERIFY(browser > 0);
    // On Unix, terminate() sends SIGTERM.
    cli.terminate();
    QVERIFY(cli.waitForFinished(120000));
    // 143 is 128 + 15, the usual status of a process ended by SIGTERM.
    QCOMPARE(cli.exitCode(), 143);
    const QJsonObject error
        = QJsonDocument::fromJson(cli.readAllStandardOutput()).object().value("error").toObject();
    QCOMPARE(error.value("kind").toString(), QStringLiteral("interrupted"));
    QVERIFY(!QFile::exists(pdf));
    // kill with signal 0 only tests whether the process exists. ESRCH means no process has that
    // PID any more.
    QVERIFY2(::kill(browser, 0) != 0 && errno == ESRCH, "the browser outlived the command");
}

QTEST_GUILESS_MAIN(tst_ShiftReport)
#include "tst_shiftreport.moc"
