#include "feedfixture.h"
#include "feedhttp.h"
#include "feedorigin.h"
#include "feedstate.h"
#include "nginxserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/stat.h>

// Whole readings of a feed served by a real nginx on the loopback: what comes in, and that
// nothing a server or someone between it and the bench does gets into the firmware library.
class tst_FeedUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aNewerFileIsFetchedCheckedKeptAndOffered();
    void neverAnOlderFileThanTheLibraryHas();
    void refusedCatalogues_data();
    void refusedCatalogues();
    void aReplayedOlderCatalogueIsRefused();
    void refusedFiles_data();
    void refusedFiles();
    void signaturesOffStillNeedsThem();
    void aServerDownChangesNothing();
    void aReadingUnderWayIsNotReadBeside();
    void aPipeUnderTheLocksNameHoldsNothingUp();
    void aServerThatStopsAnsweringIsGivenUp_data();
    void aServerThatStopsAnsweringIsGivenUp();
    void redirectsInCirclesChangeNothing();
    void aCutDownloadIsResumed();
    void aPartTheServerCannotContinueStartsOver();
    void httpsWithAPrivateAuthority();

private:
    QString feedUrl() const { return server.url() + "feed/"; }
    bool startServer(const QString& extra = QString());
    QStringList fileRequests(const QString& name) const;

    std::unique_ptr<FeedFixture> feed;
    NginxServer server;
    QByteArray newer;
};

void tst_FeedUpdate::initTestCase()
{
    if (NginxServer::program().isEmpty()) {
        if (NginxServer::required())
            QFAIL("nginx is not installed (scripts/setup installs it)");
        QSKIP("nginx is not installed");
    }
    newer = FeedFixture::firmware(3, 4501);
}

void tst_FeedUpdate::init()
{
    feed = std::make_unique<FeedFixture>();
    QVERIFY2(feed->ready(), qPrintable(feed->lastError()));
    QVERIFY(startServer());
    QVERIFY(feed->configure(feedUrl(), { "T-0102-0300" }));
}

void tst_FeedUpdate::cleanup()
{
    server.stop();
    feed.reset();
}

bool tst_FeedUpdate::startServer(const QString& extra)
{
    QString error;
    const bool started = server.start(feed->served(), &error, QString(), QString(), extra);
    if (!started)
        qWarning("nginx: %s", qPrintable(error));
    return started;
}

QStringList tst_FeedUpdate::fileRequests(const QString& name) const
{
    QStringList found;
    for (const QString& line : server.accessLog()) {
        if (line.contains("GET /feed/" + name + " "))
            found << line;
    }
    return found;
}

void tst_FeedUpdate::aNewerFileIsFetchedCheckedKeptAndOffered()
{
    QVERIFY(feed->library().files().isEmpty());
    const QJsonObject entry = feed->publish("t-1.03.4501.bin", newer);
    QVERIFY(!entry.isEmpty());
    QVERIFY(feed->writeIndex({ entry }, 5));
    const FeedReport report = feed->run();
    QVERIFY2(report.problem == FeedReport::Problem::None, qPrintable(report.message));
    QCOMPARE(report.serial, 5);
    QCOMPARE(report.files.size(), 1);
    const FeedReport::File& file = report.files.first();
    QVERIFY2(file.kept, qPrintable(file.message));
    QCOMPARE(file.notes, QStringLiteral("Новая прошивка"));

    // Offered as any file of the library: the notice and flash --latest go by this.
    const auto offered
        = feed->library().newerThan("T-0102-0300", *FirmwareVersion::fromText("1.02.0035"));
    QVERIFY(offered);
    QCOMPARE(offered->version.text(), QStringLiteral("1.03.4501"));
    QCOMPARE(offered->path, file.path);
    QVERIFY(offered->signature.isSigned());
    QCOMPARE(FeedOrigin::of(file.path), QUrl(feedUrl() + "t-1.03.4501.bin"));
    QVERIFY(QFile::exists(file.path + ".minisig"));
    QVERIFY(QDir(feed->partialFolder()).isEmpty());
    QVERIFY(FeedState::load(QUrl(feedUrl()), feed->stateFile()).fetched.isValid());

    const QList<JournalEntry> lines = feed->journal().read().entries;
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().operation, JournalEntry::Operation::FeedDownload);
    QCOMPARE(lines.first().firmwareFileVersion, QStringLiteral("1.03.4501"));
    QCOMPARE(lines.first().firmwareSha256, entry.value("sha256").toString().toLatin1());
    QCOMPARE(lines.first().source, feedUrl() + "t-1.03.4501.bin");

    // Read again: the library has it, so nothing is fetched twice.
    const FeedReport again = feed->run();
    QCOMPARE(again.problem, FeedReport::Problem::None);
    QVERIFY(again.files.isEmpty());
    QCOMPARE(fileRequests("t-1.03.4501.bin").size(), 1);
}

void tst_FeedUpdate::neverAnOlderFileThanTheLibraryHas()
{
    QVERIFY(feed->serve("local.bin", FeedFixture::firmware(4, 1)));
    QVERIFY(feed->library().keep(feed->feedFolder() + "/local.bin").ok());
    // An identifier only the journal names is fetched as well as those configured.
    QVERIFY(feed->configure(feedUrl()));
    JournalEntry met;
    met.time = QDateTime::currentDateTime();
    met.identifier = "T-0102-0300";
    QVERIFY(feed->journal().append(met));
    QVERIFY(feed->writeIndex({ feed->publish("t-1.03.4501.bin", newer) }));
    const FeedReport report = feed->run();
    QCOMPARE(report.problem, FeedReport::Problem::None);
    QVERIFY(report.files.isEmpty());
    QVERIFY(fileRequests("t-1.03.4501.bin").isEmpty());

    // The newer one of two in the catalogue, once the library is behind it.
    QVERIFY(feed->writeIndex({ feed->publish("t-1.03.4501.bin", newer),
                                 feed->publish("t-1.05.bin", FeedFixture::firmware(5, 7)) },
        2));
    const FeedReport next = feed->run();
    QCOMPARE(next.files.size(), 1);
    QCOMPARE(next.files.first().version, QStringLiteral("1.05.0007"));
    QVERIFY(next.files.first().kept);
}

void tst_FeedUpdate::refusedCatalogues_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<FeedReport::Problem>("problem");
    QTest::newRow("signed by a key not trusted") << "stranger" << FeedReport::Problem::Untrusted;
    QTest::newRow("changed after signing") << "changed" << FeedReport::Problem::BadSignature;
    QTest::newRow("not signed") << "unsigned" << FeedReport::Problem::BadSignature;
    QTest::newRow("signature garbage") << "garbage-signature" << FeedReport::Problem::BadSignature;
    QTest::newRow("expired") << "expired" << FeedReport::Problem::Expired;
    QTest::newRow("signed garbage") << "garbage" << FeedReport::Problem::Garbage;
    QTest::newRow("larger than a catalogue") << "huge" << FeedReport::Problem::Garbage;
    QTest::newRow("no index") << "missing" << FeedReport::Problem::Unreachable;
}

void tst_FeedUpdate::refusedCatalogues()
{
    QFETCH(QString, fault);
    QFETCH(FeedReport::Problem, problem);
    const QJsonArray files { feed->publish("t-1.03.4501.bin", newer) };
    QVERIFY(feed->writeIndex(
        files, 1, QDateTime::currentDateTimeUtc().addDays(fault == "expired" ? -1 : 30)));
    if (fault == "stranger")
        QVERIFY(feed->signIndex("stranger"));
    if (fault == "changed")
        QVERIFY(feed->serve("index.json",
            "{\"serial\": 1, \"expires\": \"2099-01-01T00:00:00Z\", "
            "\"firmware\": []}"));
    if (fault == "unsigned")
        QVERIFY(QFile::remove(feed->feedFolder() + "/index.json.minisig"));
    if (fault == "garbage-signature")
        QVERIFY(feed->serve("index.json.minisig", "untrusted comment: x\nnot base64\n"));
    if (fault == "garbage") {
        QVERIFY(feed->serve("index.json", "<html>502 Bad Gateway</html>"));
        QVERIFY(feed->signIndex());
    }
    if (fault == "huge") {
        QVERIFY(feed->serve("index.json", QByteArray(FeedIndex::MaxSize + 1, ' ')));
        QVERIFY(feed->signIndex());
    }
    if (fault == "missing")
        QVERIFY(QFile::remove(feed->feedFolder() + "/index.json"));

    const FeedReport report = feed->run();
    QCOMPARE(report.problem, problem);
    QVERIFY(!report.message.isEmpty());
    QVERIFY(report.files.isEmpty());
    QVERIFY(feed->library().files().isEmpty());
    QVERIFY(fileRequests("t-1.03.4501.bin").isEmpty());
    // Nothing refused counts as read: no serial is taken from it, no time of reading noted.
    const FeedState state = FeedState::load(QUrl(feedUrl()), feed->stateFile());
    QVERIFY(!state.accepted());
    QVERIFY(!state.fetched.isValid());
    QVERIFY(state.tried.isValid());
}

void tst_FeedUpdate::aReplayedOlderCatalogueIsRefused()
{
    QVERIFY(feed->writeIndex({}, 9));
    QCOMPARE(feed->run().problem, FeedReport::Problem::None);
    // The same catalogue again is fine; an older one, however well signed, is not.
    QCOMPARE(feed->run().problem, FeedReport::Problem::None);
    QVERIFY(feed->writeIndex({ feed->publish("t-1.03.4501.bin", newer) }, 8));
    const FeedReport report = feed->run();
    QCOMPARE(report.problem, FeedReport::Problem::Replayed);
    QCOMPARE(report.kind(), QStringLiteral("feed-replayed"));
    QVERIFY(feed->library().files().isEmpty());
    QCOMPARE(FeedState::load(QUrl(feedUrl()), feed->stateFile()).serial, 9);
}

void tst_FeedUpdate::refusedFiles_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("kind");
    QTest::newRow("bytes other than the hash") << "other-bytes"
                                               << "hash-mismatch";
    QTest::newRow("larger than the index says") << "larger"
                                                << "too-large";
    QTest::newRow("index promises a huge file") << "huge-size"
                                                << "too-large";
    QTest::newRow("unsigned") << "unsigned"
                              << "unsigned";
    QTest::newRow("signed by a key not trusted") << "stranger"
                                                 << "untrusted-key";
    QTest::newRow("not there") << "missing"
                               << "feed-unreachable";
}

void tst_FeedUpdate::refusedFiles()
{
    QFETCH(QString, fault);
    QFETCH(QString, kind);
    const QString name = "t-1.03.4501.bin";
    QJsonObject entry = feed->publish(name, newer, fault == "stranger" ? "stranger" : "vendor");
    if (fault == "other-bytes") {
        QByteArray other = newer;
        other[100] = other[100] ^ 0x55;
        QVERIFY(feed->serve(name, other));
    }
    if (fault == "larger")
        QVERIFY(feed->serve(name, newer + QByteArray(4096, '\0')));
    if (fault == "huge-size")
        entry["size"] = double(FeedIndex::MaxFileSize + 1);
    if (fault == "unsigned")
        QVERIFY(QFile::remove(feed->feedFolder() + '/' + name + ".minisig"));
    if (fault == "missing")
        QVERIFY(QFile::remove(feed->feedFolder() + '/' + name));
    QVERIFY(feed->writeIndex({ entry }));

    const FeedReport report = feed->run();
    QCOMPARE(report.problem, FeedReport::Problem::None);
    QCOMPARE(report.files.size(), 1);
    QCOMPARE(report.files.first().kind, kind);
    QVERIFY(!report.files.first().message.isEmpty());
    QVERIFY(feed->library().files().isEmpty());
    QVERIFY(feed->journal().read().entries.isEmpty());
    // What was refused for its bytes is not kept to be resumed.
    QVERIFY(QDir(feed->partialFolder()).entryList(QDir::Files).isEmpty());
}

void tst_FeedUpdate::signaturesOffStillNeedsThem()
{
    QVERIFY(feed->setPolicy("off"));
    const QString name = "t-1.03.4501.bin";
    const QJsonObject entry = feed->publish(name, newer);
    QVERIFY(QFile::remove(feed->feedFolder() + '/' + name + ".minisig"));
    QVERIFY(feed->writeIndex({ entry }));
    const FeedReport report = feed->run();
    QCOMPARE(report.files.size(), 1);
    QCOMPARE(report.files.first().kind, QStringLiteral("unsigned"));
    QVERIFY(feed->library().files().isEmpty());
}

void tst_FeedUpdate::aServerDownChangesNothing()
{
    QVERIFY(feed->writeIndex({}, 3));
    QCOMPARE(feed->run().problem, FeedReport::Problem::None);
    const QDateTime fetched = FeedState::load(QUrl(feedUrl()), feed->stateFile()).fetched;
    server.stop();
    const FeedReport report = feed->run();
    QCOMPARE(report.problem, FeedReport::Problem::Unreachable);
    QCOMPARE(report.kind(), QStringLiteral("feed-unreachable"));
    // When it was last read stays known, for the user to be told.
    QCOMPARE(report.lastFetched, fetched);
    QCOMPARE(FeedState::load(QUrl(feedUrl()), feed->stateFile()).serial, 3);
}

// Another reading of this account holds the lock: nothing is fetched beside it, and who holds it
// is said; once it ends, the next reading goes as any.
void tst_FeedUpdate::aReadingUnderWayIsNotReadBeside()
{
    QVERIFY(feed->writeIndex({ feed->publish("t-1.03.4501.bin", newer) }, 5));
    QVERIFY(QDir().mkpath(QFileInfo(feed->stateFile()).absolutePath()));
    QLockFile other(FeedUpdate::lockFile(feed->stateFile()));
    QVERIFY(other.tryLock(0));
    const FeedReport busy = feed->run();
    QCOMPARE(busy.problem, FeedReport::Problem::Busy);
    QCOMPARE(busy.kind(), QStringLiteral("feed-busy"));
    QVERIFY2(
        busy.message.contains(QStringLiteral("процесс %1").arg(QCoreApplication::applicationPid())),
        qPrintable(busy.message));
    QVERIFY(busy.files.isEmpty());
    QVERIFY(!FeedState::load(QUrl(feedUrl()), feed->stateFile()).tried.isValid());
    QVERIFY(feed->library().files().isEmpty());

    other.unlock();
    const FeedReport read = feed->run();
    QVERIFY2(read.problem == FeedReport::Problem::None, qPrintable(read.message));
    QCOMPARE(read.brought(), 1);
}

// Something that is no lock file under the lock's name (a pipe nobody writes to) is not read:
// the reading goes on unlocked and brings the file, and the pipe stays as it was.
void tst_FeedUpdate::aPipeUnderTheLocksNameHoldsNothingUp()
{
    QVERIFY(feed->writeIndex({ feed->publish("t-1.03.4501.bin", newer) }, 5));
    QVERIFY(QDir().mkpath(QFileInfo(feed->stateFile()).absolutePath()));
    const QString lock = FeedUpdate::lockFile(feed->stateFile());
    QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    const FeedReport read = feed->run();
    QVERIFY2(read.problem == FeedReport::Problem::None, qPrintable(read.message));
    QCOMPARE(read.brought(), 1);
    QVERIFY(QFileInfo(lock).exists() && !QFileInfo(lock).isFile());
}

void tst_FeedUpdate::aServerThatStopsAnsweringIsGivenUp_data()
{
    QTest::addColumn<bool>("partWay");
    QTest::newRow("before it answers") << false;
    QTest::newRow("part-way through a file") << true;
}

// A server that hangs rather than refuses (stopped here, as a machine stops under swap or a
// debugger): the wait ends at the idle bound, what came is kept, and once the server answers
// again the download goes on from there.
void tst_FeedUpdate::aServerThatStopsAnsweringIsGivenUp()
{
    QFETCH(bool, partWay);
    // Larger than the loopback's socket buffers hold, so that a stop part-way leaves bytes unsent.
    QByteArray big(48 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((quint32(i) * 7919u) >> 8);
    QFile served(feed->served() + "/feed/big.bin");
    QVERIFY(served.open(QIODevice::WriteOnly) && served.write(big) == big.size());
    served.close();
    const QString part = feed->partialFolder() + "/big.part";
    QVERIFY(QDir().mkpath(feed->partialFolder()));
    const QUrl url(feedUrl() + "big.bin");
    const qint64 serverPid = server.pid();
    QVERIFY(serverPid > 0);

    FeedHttp::Limits limits;
    limits.idleMs = 2000;
    FeedHttp http({}, limits);
    if (!partWay)
        QCOMPARE(::kill(pid_t(serverPid), SIGSTOP), 0);
    bool stopped = !partWay;
    const FeedHttp::Fetched hung = http.download(url, part, big.size(), [&](qint64, qint64) {
        if (!stopped)
            stopped = ::kill(pid_t(serverPid), SIGSTOP) == 0;
        return true;
    });
    QCOMPARE(::kill(pid_t(serverPid), SIGCONT), 0);
    QVERIFY(stopped);
    QCOMPARE(hung.outcome, FeedHttp::Outcome::Unreachable);
    QVERIFY2(hung.message.contains("нет ответа 2 с"), qPrintable(hung.message));
    const qint64 kept = QFileInfo(part).size();
    if (partWay)
        QVERIFY2(kept > 0 && kept < big.size(), qPrintable(QString::number(kept)));
    else
        QCOMPARE(kept, 0);

    qint64 firstSeen = -1;
    const FeedHttp::Fetched resumed
        = http.download(url, part, big.size(), [&](qint64 done, qint64) {
              if (firstSeen < 0)
                  firstSeen = done;
              return true;
          });
    QVERIFY2(resumed.ok(), qPrintable(resumed.message));
    // Continued from what the stalled download kept, not started over.
    QVERIFY(firstSeen > kept);
    QFile whole(part);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QVERIFY(whole.readAll() == big);
}

void tst_FeedUpdate::redirectsInCirclesChangeNothing()
{
    server.stop();
    QVERIFY(startServer("location = /feed/index.json { return 302 /feed/index.json; }"));
    QVERIFY(feed->configure(feedUrl(), { "T-0102-0300" }));
    QVERIFY(feed->writeIndex({ feed->publish("t-1.03.4501.bin", newer) }));
    const FeedReport report = feed->run();
    QCOMPARE(report.problem, FeedReport::Problem::Unreachable);
    QVERIFY(feed->library().files().isEmpty());
    // Given up after the first request and five redirects. Qt sends some of them again over
    // another of its connections (six to eleven requests reach the server), still far below the
    // fifty redirects Qt would follow by default.
    QVERIFY2(server.accessLog().size() < 20, qPrintable(server.accessLog().join('\n')));
}

void tst_FeedUpdate::aCutDownloadIsResumed()
{
    const QString name = "t-1.03.4501.bin";
    const QJsonObject entry = feed->publish(name, newer);
    QVERIFY(feed->writeIndex({ entry }));
    // The server holds only the first part: the download ends short, as a cut connection does.
    const qsizetype half = newer.size() / 2;
    QVERIFY(feed->serve(name, newer.left(half)));
    const FeedReport cut = feed->run();
    QCOMPARE(cut.files.size(), 1);
    QCOMPARE(cut.files.first().kind, QStringLiteral("feed-unreachable"));
    QVERIFY(feed->library().files().isEmpty());
    const QString part = feed->partialFolder() + '/' + entry.value("sha256").toString() + ".part";
    QCOMPARE(QFileInfo(part).size(), half);

    QVERIFY(feed->serve(name, newer));
    const FeedReport resumed = feed->run();
    QCOMPARE(resumed.files.size(), 1);
    QVERIFY2(resumed.files.first().kept, qPrintable(resumed.files.first().message));
    QVERIFY(!QFile::exists(part));
    const QStringList requests = fileRequests(name);
    QCOMPARE(requests.size(), 2);
    // Only the rest was asked for, and only the rest came.
    QVERIFY2(requests.last().startsWith(QStringLiteral("206 %1 ").arg(newer.size() - half)),
        qPrintable(requests.last()));
    QVERIFY2(requests.last().endsWith(QStringLiteral("\"bytes=%1-\"").arg(half)),
        qPrintable(requests.last()));
    QCOMPARE(feed->library().files().first().sha256, entry.value("sha256").toString().toLatin1());
}

void tst_FeedUpdate::aPartTheServerCannotContinueStartsOver()
{
    const QString name = "t-1.03.4501.bin";
    const QJsonObject entry = feed->publish(name, newer);
    QVERIFY(feed->writeIndex({ entry }));
    // Half the file kept from an earlier run, and a server that now holds less than that.
    const QString part = feed->partialFolder() + '/' + entry.value("sha256").toString() + ".part";
    QVERIFY(QDir().mkpath(feed->partialFolder()));
    QFile kept(part);
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write(newer.left(newer.size() / 2)) > 0);
    kept.close();
    QVERIFY(feed->serve(name, newer.left(newer.size() / 4)));
    const FeedReport refused = feed->run();
    QCOMPARE(refused.files.size(), 1);
    QCOMPARE(refused.files.first().kind, QStringLiteral("feed-unreachable"));
    QVERIFY(!QFile::exists(part));

    QVERIFY(feed->serve(name, newer));
    const FeedReport whole = feed->run();
    QCOMPARE(whole.files.size(), 1);
    QVERIFY2(whole.files.first().kept, qPrintable(whole.files.first().message));
}

namespace {

bool openssl(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("openssl", arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(arguments.join(' ')), process.readAll().constData());
        return false;
    }
    return true;
}

// A certificate authority (ca.crt) and a server certificate for localhost signed by it.
bool makeAuthority(const QString& folder)
{
    QFile extensions(folder + "/san.ext");
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("subjectAltName=DNS:localhost\n") < 0)
        return false;
    extensions.close();
    return openssl({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=Feed Test CA", "-keyout", "ca.key", "-out", "ca.crt" },
               folder)
        && openssl({ "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout",
                       "server.key", "-out", "server.csr" },
            folder)
        && openssl(
            { "x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                "-CAcreateserial", "-days", "2", "-extfile", "san.ext", "-out", "server.crt" },
            folder);
}

} // namespace

void tst_FeedUpdate::httpsWithAPrivateAuthority()
{
    const QString tls = feed->folder() + "/tls";
    QVERIFY(QDir().mkpath(tls));
    QVERIFY(makeAuthority(tls));
    server.stop();
    QString error;
    QVERIFY2(server.start(feed->served(), &error, tls + "/server.crt", tls + "/server.key"),
        qPrintable(error));
    QVERIFY(feedUrl().startsWith("https://"));
    QVERIFY(feed->writeIndex({ feed->publish("t-1.03.4501.bin", newer) }));

    // Without the authority named, the server is nobody this bench knows.
    QVERIFY(feed->configure(feedUrl(), { "T-0102-0300" }));
    const FeedReport unknown = feed->run();
    QCOMPARE(unknown.problem, FeedReport::Problem::Unreachable);
    QVERIFY(feed->library().files().isEmpty());

    QVERIFY(feed->configure(feedUrl(), { "T-0102-0300" }, tls + "/ca.crt"));
    const FeedReport report = feed->run();
    QVERIFY2(report.problem == FeedReport::Problem::None, qPrintable(report.message));
    QCOMPARE(report.files.size(), 1);
    QVERIFY2(report.files.first().kept, qPrintable(report.files.first().message));
}

QTEST_GUILESS_MAIN(tst_FeedUpdate)
#include "tst_feedupdate.moc"
