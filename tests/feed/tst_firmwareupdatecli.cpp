#include "clirun.h"
#include "feedfixture.h"
#include "nginxserver.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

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

private:
    CliRun cli(const QStringList& arguments) const;
    QString feedUrl() const { return server.url() + "feed/"; }

    std::unique_ptr<FeedFixture> feed;
    NginxServer server;
};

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

CliRun tst_FirmwareUpdateCli::cli(const QStringList& arguments) const
{
    QProcessEnvironment environment = CliRun::environment("none", feed->folder());
    environment.insert("XDG_CONFIG_DIRS", qEnvironmentVariable("XDG_CONFIG_DIRS"));
    environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
    environment.insert("XDG_STATE_HOME", feed->folder() + "/state-home");
    environment.insert("XDG_CACHE_HOME", feed->folder() + "/cache-home");
    return CliRun::runIn(arguments, environment, feed->folder());
}

void tst_FirmwareUpdateCli::aNewFileComesAndIsListedAsTheFeeds()
{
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

    const CliRun again = cli({ "firmware", "update" });
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.outText().contains("Новых прошивок нет."), again.out.constData());
}

void tst_FirmwareUpdateCli::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("kind");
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
    QVERIFY(feed->writeIndex(
        files, 1, QDateTime::currentDateTimeUtc().addSecs(fault == "expired" ? -60 : 3600)));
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
    QCOMPARE(cli({ "firmware", "--json" }).json().value("files").toArray().size(), 0);
}

void tst_FirmwareUpdateCli::offlineSaysWhenTheFeedWasLastRead()
{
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

QTEST_GUILESS_MAIN(tst_FirmwareUpdateCli)
#include "tst_firmwareupdatecli.moc"
