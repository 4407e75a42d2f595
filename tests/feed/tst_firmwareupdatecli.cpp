/*
 * Tests that run the `firmware update` command as a separate process against a feed that a
 * FeedFixture writes and a real nginx serves. init builds a fresh fixture, starts nginx on its
 * served folder and configures the fixture with the feed URL; cleanup stops nginx before the
 * fixture is dropped. Every run gets an environment whose XDG state and cache homes lie inside the
 * fixture folder, so no test inherits another's state or cached files. startSlowReading restarts
 * nginx with a rate limit and leaves a reading part-way through a download.
 */
#include "clirun.h"
#include "feedfixture.h"
#include "nginxserver.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <memory>

#include <signal.h>

// `tarsvind-cli firmware update` as a script runs it against a feed on a real nginx: what it
// says of what came, its statuses and kinds, and `firmware` naming where a file came from.
class tst_FirmwareUpdateCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aNewFileComesAndIsListedAsTheFeeds();
    void failures_data();
    void failures();
    void offlineSaysWhenTheFeedWasLastRead();
    void aSecondReadingIsToldWhoReads();
    void aKilledReadingHoldsNothingUp();

private:
    QProcessEnvironment environment() const;
    CliRun cli(const QStringList& arguments) const;
    // A file slow to come (the server sends it at 512 KiB/s) published, and a reading of it
    // started in a process of its own; true once its first bytes are in the partial file.
    bool startSlowReading(QProcess& reading);
    QString feedUrl() const { return server.url() + "feed/"; }

    std::unique_ptr<FeedFixture> feed;
    NginxServer server;
};

// Without nginx the suite is skipped, unless NginxServer::required() says it must run; then the
// missing program is a failure.
void tst_FirmwareUpdateCli::initTestCase()
{
    if (NginxServer::program().isEmpty()) {
        if (NginxServer::required())
            QFAIL("nginx is not installed (scripts/setup installs it)");
        QSKIP("nginx is not installed");
    }
}

void tst_FirmwareUpdateCli::init()
{
    feed = std::make_unique<FeedFixture>();
    QVERIFY2(feed->ready(), qPrintable(feed->lastError()));
    QString error;
    QVERIFY2(server.start(feed->served(), &error), qPrintable(error));
    QVERIFY(feed->configure(feedUrl(), { "T-0102-0300" }));
}

void tst_FirmwareUpdateCli::cleanup()
{
    server.stop();
    feed.reset();
}

// The config directories come from the test's own environment. State and cache go under the
// fixture folder, so the feed state, lock file and partial downloads of one test never reach the
// next.
QProcessEnvironment tst_FirmwareUpdateCli::environment() const
{
    QProcessEnvironment environment = CliRun::environment("none", feed->folder());
    environment.insert("XDG_CONFIG_DIRS", qEnvironmentVariable("XDG_CONFIG_DIRS"));
    environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
    environment.insert("XDG_STATE_HOME", feed->folder() + "/state-home");
    environment.insert("XDG_CACHE_HOME", feed->folder() + "/cache-home");
    return environment;
}

CliRun tst_FirmwareUpdateCli::cli(const QStringList& arguments) const
{
    return CliRun::runIn(arguments, environment(), feed->folder());
}

bool tst_FirmwareUpdateCli::startSlowReading(QProcess& reading)
{
    // nginx is restarted with the `limit_rate` directive. feedUrl() is built from server.url()
    // after the restart, so the feed is configured again and the index is written again.
    server.stop();
    QString error;
    if (!server.start(feed->served(), &error, QString(), QString(), "limit_rate 512k;")) {
        qWarning("nginx: %s", qPrintable(error));
        return false;
    }
    if (!feed->configure(feedUrl(), { "T-0102-0300" })
        || !feed->writeIndex(
            { feed->publish("big.bin", FeedFixture::firmware(3, 4501, 2 * 1024)) }))
        return false;
    reading.setProcessEnvironment(environment());
    reading.setWorkingDirectory(feed->folder());
    reading.start(CLI_PROGRAM, { "firmware", "update", "--json" });
    // The partial file is looked for under the cache home that environment() sets.
    const QDir parts(feed->folder() + "/cache-home/tarsvind-programmer/feed");
    // A `.part` file that is still empty does not count: the wait ends only after bytes have
    // arrived, so the reading holds its lock mid-download. The wait gives up after 60 s.
    return QTest::qWaitFor(
        [&] {
            const QFileInfoList found = parts.entryInfoList({ "*.part" }, QDir::Files);
            return !found.isEmpty() && found.first().size() > 0;
        },
        60000);
}

void tst_FirmwareUpdateCli::aNewFileComesAndIsListedAsTheFeeds()
{
    // `brought` counts files fetched in this run. The notes string is what the fixture's index
    // carries.
    QVERIFY(feed->writeIndex({ feed->publish("t-1.03.4501.bin", FeedFixture::firmware(3, 4501)) }));
    const CliRun run = cli({ "firmware", "update", "--json" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject document = run.json();
    QCOMPARE(document.value("brought").toInt(), 1);
    QCOMPARE(document.value("feed").toString(), feedUrl());
    QVERIFY(!document.value("lastFetched").toString().isEmpty());
    const QJsonObject file = document.value("files").toArray().first().toObject();
    QCOMPARE(file.value("result").toString(), QStringLiteral("kept"));
    QCOMPARE(file.value("version").toString(), QStringLiteral("1.03.4501"));
    QCOMPARE(file.value("notes").toString(), QStringLiteral("Новая прошивка"));

    // `firmware --json` lists the kept copies, and `origin` is the feed URL joined with the
    // published file name.
    const CliRun listed = cli({ "firmware", "--json" });
    QCOMPARE(listed.exitCode, 0);
    const QJsonObject copy = listed.json().value("files").toArray().first().toObject();
    QCOMPARE(copy.value("origin").toString(), feedUrl() + "t-1.03.4501.bin");
    const CliRun text = cli({ "firmware", "list" });
    QVERIFY2(text.outText().contains("из ленты 127.0.0.1"), text.out.constData());

    // The journal notes it, and the history shows it.
    const CliRun history = cli({ "history", "--json" });
    const QJsonArray entries = history.json().value("entries").toArray();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(
        entries.first().toObject().value("operation").toString(), QStringLiteral("feed-download"));

    // The same index read again brings nothing, because its one file is already kept.
    const CliRun again = cli({ "firmware", "update" });
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.outText().contains("Новых прошивок нет."), again.out.constData());
}

void tst_FirmwareUpdateCli::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("kind");
    // Each row gives the fault to set up, the exit code to expect and the error `kind`.
    QTest::newRow("no feed configured") << "no-feed" << 2 << "no-feed";
    QTest::newRow("index by a key not trusted") << "stranger" << 4 << "feed-untrusted";
    QTest::newRow("index expired") << "expired" << 4 << "feed-expired";
    QTest::newRow("bytes other than the hash") << "hash" << 4 << "hash-mismatch";
}

void tst_FirmwareUpdateCli::failures()
{
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, kind);
    const QByteArray bytes = FeedFixture::firmware(3, 4501);
    const QJsonArray files { feed->publish("t.bin", bytes) };
    // For the "expired" row the index's expiry is set 60 s in the past; for every other row it is
    // an hour ahead.
    QVERIFY(feed->writeIndex(
        files, 1, QDateTime::currentDateTimeUtc().addSecs(fault == "expired" ? -60 : 3600)));
    // Each fault is applied after a valid index exists, so exactly one thing is wrong in each row.
    if (fault == "no-feed")
        QVERIFY(feed->configure(QString()));
    if (fault == "stranger")
        QVERIFY(feed->signIndex("stranger"));
    if (fault == "hash")
        QVERIFY(feed->serve("t.bin", FeedFixture::firmware(3, 4502)));
    const CliRun run = cli({ "firmware", "update", "--json" });
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.error().value("kind").toString(), kind);
    QCOMPARE(run.error().value("exit").toInt(), exitCode);
    QVERIFY(!run.error().value("message").toString().isEmpty());
    // No failure may leave a file kept.
    QCOMPARE(cli({ "firmware", "--json" }).json().value("files").toArray().size(), 0);
}

void tst_FirmwareUpdateCli::offlineSaysWhenTheFeedWasLastRead()
{
    // An empty index still yields a successful read and records `lastFetched`. Once the server is
    // stopped, the failing run can report that time.
    QVERIFY(feed->writeIndex({}));
    QCOMPARE(cli({ "firmware", "update" }).exitCode, 0);
    server.stop();
    const CliRun run = cli({ "firmware", "update" });
    QCOMPARE(run.exitCode, 8);
    QVERIFY2(run.errText().contains("Лента прошивок прочитана: "), run.err.constData());
    const CliRun json = cli({ "firmware", "update", "--json" });
    QCOMPARE(json.error().value("kind").toString(), QStringLiteral("feed-unreachable"));
    QVERIFY(!json.json().value("lastFetched").toString().isEmpty());
}

// While one reading runs (held here part-way by stopping the server), a second one says who
// reads instead of writing the same partial file beside it; the first then ends as any.
void tst_FirmwareUpdateCli::aSecondReadingIsToldWhoReads()
{
    QProcess first;
    QVERIFY(startSlowReading(first));
    // SIGSTOP freezes nginx, so the first reading stays stuck mid-download while the second run
    // checks the lock. SIGCONT resumes nginx afterwards.
    QCOMPARE(::kill(pid_t(server.pid()), SIGSTOP), 0);
    const CliRun second = cli({ "firmware", "update", "--json" });
    QCOMPARE(::kill(pid_t(server.pid()), SIGCONT), 0);
    // A busy feed exits with 8, the same code the offline test gets when the feed is unreachable.
    QCOMPARE(second.exitCode, 8);
    QCOMPARE(second.error().value("kind").toString(), QStringLiteral("feed-busy"));
    const QString message = second.error().value("message").toString();
    QVERIFY2(
        message.contains(QStringLiteral("процесс %1").arg(first.processId())), qPrintable(message));

    // The first reading, resumed, still finishes at the rate limit, so it gets a long timeout.
    QVERIFY(first.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(QJsonDocument::fromJson(first.readAllStandardOutput()).object().value("brought"),
        QJsonValue(1));
}

// A reading killed part-way leaves its lock file behind: the next one takes it over, as the
// process that held it is gone, and brings the file.
void tst_FirmwareUpdateCli::aKilledReadingHoldsNothingUp()
{
    QProcess killed;
    QVERIFY(startSlowReading(killed));
    // QProcess::kill sends SIGKILL on Unix, so the reading cannot remove its lock file; the check
    // below confirms the file is still there.
    killed.kill();
    QVERIFY(killed.waitForFinished(30000));
    QVERIFY(QFile::exists(feed->folder() + "/state-home/tarsvind-programmer/feed-state.json.lock"));

    // The lock file's holder no longer exists, so this run proceeds and fetches the file from the
    // start.
    const CliRun next = cli({ "firmware", "update", "--json" });
    QVERIFY2(next.exitCode == 0, next.err.constData());
    QCOMPARE(next.json().value("brought").toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_FirmwareUpdateCli)
#include "tst_firmwareupdatecli.moc"
