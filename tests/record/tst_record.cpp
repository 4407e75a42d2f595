/*
 * Qt Test suite that drives the record code against a real PostgreSQL from PgServer: connection
 * strings, journal lines, the outbox, the sender, the background worker, the database and its
 * history. One server serves the whole run. init starts it again if a test left it stopped. Each
 * test gets a fresh temporary folder for its journal and position file, and drops the tables so
 * the schema is made anew. Checks on the server go through a separate "check" connection, made in
 * initTestCase and reopened by reconnect, with ask and rowCount as helpers. cleanup resets
 * MachineId for tests that set a station id.
 */
#include "connectionstring.h"
#include "filename.h"
#include "journal.h"
#include "machineid.h"
#include "operationrow.h"
#include "outbox.h"
#include "pgserver.h"
#include "recorddatabase.h"
#include "recordhistory.h"
#include "recordschema.h"
#include "recordsender.h"
#include "recordworker.h"
#include "setaside.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// The record against a real PostgreSQL: what a station's journal holds reaches the table once,
// whatever is sent again, and a server that is down or refuses only delays it.
class tst_Record : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once, then init before and cleanup after each test slot; a slot
    // named X_data feeds rows to the slot X.
    void initTestCase();
    void init();
    void cleanup();

    void connectionString_data();
    void connectionString();
    void connectionShown_data();
    void connectionShown();
    void nonUtf8NameStoredWholeAndLinesAfterIt();
    void refusedLineSetAsideAndTriedByALaterVersion();
    void lockHeldByAnotherSessionEndsTheStatement();
    void rolesOfTheReadme();
    void tlsVerifiedAgainstAPrivateCa();
    void fifoWhereAFileBelongsIsSaid();
    void workerLeftBehindWhenTheServerHangs_data();
    void workerLeftBehindWhenTheServerHangs();
    void schemaMadeOnceByStationsStartingTogether();
    void everyLineStoredOnceWhateverIsSentAgain();
    void linesOfOlderJournalsKeepOneId();
    void lineBeingWrittenWaits();
    void refusedLoginLeavesTheOutbox();
    void workerSendsOnceTheServerIsBack();
    void questionsOfTheReadmeAnswered();
    void shiftViewsCountAGeneratedShift();
    void writeEndSaysWhenItEnded();

private:
    // Needed after the server was stopped or frozen, since the old session on "check" no longer
    // works then.
    void reconnect();
    QSqlQuery ask(const QString& sql);
    qint64 rowCount();
    JournalEntry entry(JournalEntry::Operation operation, const QString& serial) const;

    // One server for all tests; its destructor stops it and removes its folder when the test
    // object goes.
    PgServer server;
    // Replaced in each init, which deletes the previous test's folder with its journal and
    // position file.
    std::unique_ptr<QTemporaryDir> dir;
    QString journalPath;
    QString positionPath;
};

namespace {

// Reads a JSON-lines file and returns the lineId of each line that parses; lines that do not parse
// are skipped, and a file that cannot be opened gives an empty list.
QStringList lineIds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList ids;
    while (!file.atEnd()) {
        if (const auto entry = JournalEntry::fromJson(file.readLine().trimmed()))
            ids << entry->lineId;
    }
    return ids;
}

// The tag the data folder's file names have for a machine id.
QString tagOf(const QString& machineId)
{
    // First 8 hex characters of the SHA-256 of the id's UTF-8 bytes.
    return QString::fromLatin1(
        QCryptographicHash::hash(machineId.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

// A port no one listens on now, from the system.
int freePort()
{
    // Binding to port 0 (left zero by the {} initialiser) lets the kernel pick a free loopback
    // port, which getsockname reads back. On any failure the result is 0, which the caller checks.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Runs openssl in folder for at most two minutes. A timeout or a non-zero exit gives false and
// prints the command with its output.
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

// A certificate authority of `name` in `folder` (ca.key, ca.crt); with a server certificate for
// "localhost" signed by it when `server` (server.key, server.crt).
bool makeAuthority(const QString& folder, const QString& name, bool server)
{
    // Self-signed authority with an unencrypted key (-nodes), valid for two days.
    const bool authority
        = openssl({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                      "/CN=" + name, "-keyout", "ca.key", "-out", "ca.crt" },
            folder);
    // Without a server certificate, the authority alone is the result.
    if (!authority || !server)
        return authority;
    QFile extensions(folder + "/san.ext");
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("subjectAltName=DNS:localhost\n") < 0)
        return false;
    extensions.close();
    // Makes a request for the server key, then signs it with the authority, adding the name from
    // san.ext.
    return openssl({ "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout",
                       "server.key", "-out", "server.csr" },
               folder)
        && openssl(
            { "x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                "-CAcreateserial", "-days", "2", "-extfile", "san.ext", "-out", "server.crt" },
            folder);
}

} // namespace

void tst_Record::initTestCase()
{
    // Added once and reopened by reconnect. client_min_messages=warning keeps notices, such as
    // those of DROP ... IF EXISTS, out of the output.
    QSqlDatabase::addDatabase("QPSQL", "check")
        .setConnectOptions(server.url() + " options='-c client_min_messages=warning'");
}

void tst_Record::init()
{
    // Started again when a test that stops it failed before it could.
    QString error;
    // A QVERIFY failing here fails the test and skips its body.
    if (!server.running())
        QVERIFY2(server.start(&error), qPrintable(error));
    reconnect();
    dir = std::make_unique<QTemporaryDir>();
    // Names inside this test's own folder, so tests never share a journal or a position file.
    journalPath = dir->filePath("journal-test.jsonl");
    positionPath = dir->filePath("record-outbox-test.json");
    // Each test starts from an empty record of the current version.
    ask("DROP TABLE IF EXISTS operations, schema_version CASCADE");
}

// Empty id resets MachineId for tests that set a station's id, such as
// questionsOfTheReadmeAnswered.
void tst_Record::cleanup() { MachineId::setId(QString()); }

void tst_Record::reconnect()
{
    QSqlDatabase check = QSqlDatabase::database("check", false);
    // Closes first so that open makes a new session and does not keep a dead one.
    check.close();
    QVERIFY2(check.open(), qPrintable(check.lastError().text()));
}

// A failed statement only warns; callers check isActive or next on the returned query.
QSqlQuery tst_Record::ask(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database("check"));
    if (!query.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

// -1 when the count gave no row; -2 when some id is stored more than once.
qint64 tst_Record::rowCount()
{
    QSqlQuery query = ask("SELECT count(*), count(DISTINCT id) FROM operations");
    if (!query.next())
        return -1;
    // A line stored twice would show as more rows than ids: the key forbids it, and this says so.
    return query.value(0) == query.value(1) ? query.value(0).toLongLong() : -2;
}

// A line with fixed identifier and firmware. It gets an id only for operations
// JournalEntry::writes counts as writes. A firmware write also carries its version after, file
// name and a 64-character hash, and every line carries car 101.
JournalEntry tst_Record::entry(JournalEntry::Operation operation, const QString& serial) const
{
    JournalEntry line;
    line.time = QDateTime::currentDateTime();
    line.operation = operation;
    line.identifier = QStringLiteral("T-0102-0300");
    line.serial = serial;
    line.firmwareBefore = QStringLiteral("1.02.0034");
    line.succeeded = true;
    if (JournalEntry::writes(operation))
        line.id = Journal::newId();
    if (operation == JournalEntry::Operation::FirmwareWrite) {
        line.firmwareAfter = QStringLiteral("1.03.4501");
        line.firmwareFile = QStringLiteral("tarsvind-1.03.4501.bin");
        line.firmwareSha256 = QByteArray(64, 'a');
    }
    line.carAfter = JournalEntry::Car { 101, QStringLiteral("Лада") };
    return line;
}

void tst_Record::connectionString_data()
{
    // What every connection gets unless it says otherwise: an end to every wait for the server.
    const QString bounds = "keepalives='1' keepalives_idle='5' keepalives_interval='2' "
                           "keepalives_count='3' tcp_user_timeout='10000' ";
    const QString timeout = " options='-c statement_timeout=5000'";
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("options"); // empty: refused
    // A plain keyword string gets application_name and connect_timeout first, the bounds next, its
    // own pairs quoted after them, and statement_timeout last.
    QTest::newRow("keywords") << "host=/tmp/x dbname=line user=bench"
                              << "application_name='tarsvind' connect_timeout='5' " + bounds
            + "host='/tmp/x' dbname='line' user='bench'" + timeout;
    // Its own application_name and connect_timeout (spaces around '=' allowed) keep those defaults
    // out and take their place in its own order.
    QTest::newRow("quoted value") << "host=db application_name='bench 3' connect_timeout = 2"
                                  << bounds
            + "host='db' application_name='bench 3' connect_timeout='2'" + timeout;
    // A URI comes out in keyword form: user and port from the authority, host, database and query
    // keys after them.
    QTest::newRow("uri") << "postgresql://bench@db.example:5433/line?sslmode=require"
                         << "application_name='tarsvind' connect_timeout='5' " + bounds
            + "user='bench' port='5433' host='db.example' dbname='line' sslmode='require'"
            + timeout;
    // The percent-encoded host turns into the socket folder path.
    QTest::newRow("uri with a socket folder") << "postgresql:///line?host=%2Fvar%2Frun%2Fpostgresql"
                                              << "application_name='tarsvind' connect_timeout='5' "
            + bounds + "dbname='line' host='/var/run/postgresql'" + timeout;
    // Its own options are merged after statement_timeout into one options value.
    QTest::newRow("own options and bounds")
        << "host=db options='-c search_path=line' keepalives_idle=30"
        << "application_name='tarsvind' connect_timeout='5' keepalives='1' "
           "keepalives_interval='2' keepalives_count='3' tcp_user_timeout='10000' host='db' "
           "options='-c statement_timeout=5000 -c search_path=line' keepalives_idle='30'";
    // Each row from here gives a password or a way to hide one: the key in any case, in a URI's
    // user part even when empty, as a query key (plain or percent-encoded), inside an encoded key
    // or a value, inside dbname, and sslpassword. Malformed strings come last; all are refused.
    QTest::newRow("password in keywords") << "host=db password=secret"
                                          << "";
    QTest::newRow("password key in capitals") << "host=db PASSWORD=secret"
                                              << "";
    QTest::newRow("password in uri") << "postgresql://bench:secret@db/line"
                                     << "";
    QTest::newRow("empty password in uri") << "postgresql://bench:@db/line"
                                           << "";
    QTest::newRow("password as a query key") << "postgresql://bench@db/line?password=secret"
                                             << "";
    QTest::newRow("password key percent-encoded") << "postgresql://bench@db/line?pass%77ord=secret"
                                                  << "";
    QTest::newRow("password smuggled in an encoded key")
        << "postgresql://bench@db/line?sslmode%3Ddisable%20password=secret"
        << "";
    QTest::newRow("password smuggled in a value")
        << "host=db application_name='x password = secret'"
        << "";
    QTest::newRow("password smuggled in an encoded value")
        << "postgresql://bench@db/line?application_name=x%20password%3Dsecret"
        << "";
    QTest::newRow("connection string in dbname") << "dbname='host=db passfile=/tmp/secret'"
                                                 << "";
    QTest::newRow("client key password") << "host=db sslpassword=secret"
                                         << "";
    QTest::newRow("unclosed quote") << "host='db"
                                    << "";
    QTest::newRow("no value") << "host"
                              << "";
}

void tst_Record::connectionString()
{
    // The error is set exactly when the expected options are empty, it never repeats the secret,
    // and when a secret was given it points to .pgpass.
    QFETCH(QString, url);
    QFETCH(QString, options);
    QString error;
    QCOMPARE(ConnectionString::options(url, &error), options);
    QCOMPARE(error.isEmpty(), !options.isEmpty());
    QVERIFY2(!error.contains("secret"), qPrintable(error));
    if (url.contains("secret"))
        QVERIFY2(error.contains(".pgpass"), qPrintable(error));
    // Shown to a person, the text keeps no secret, whatever was refused.
    QVERIFY2(
        !ConnectionString::shown(url).contains("secret"), qPrintable(ConnectionString::shown(url)));
}

// shown keeps the string for display: passwords go, in the user part or as query keys, and a query
// whose encoded key hides a password is dropped whole.
void tst_Record::connectionShown_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shown");
    QTest::newRow("uri") << "postgresql://bench:secret@db/line?sslmode=require&password=secret"
                         << "postgresql://bench@db/line?sslmode=require";
    QTest::newRow("encoded key") << "postgresql://bench@db/line?sslmode%3Ddisable%20password=x"
                                 << "postgresql://bench@db/line";
    QTest::newRow("keywords") << "host=db password=secret user=bench application_name='a b'"
                              << "host=db user=bench application_name='a b'";
    QTest::newRow("nothing to hide") << "postgresql://bench@db:5433/line"
                                     << "postgresql://bench@db:5433/line";
}

void tst_Record::connectionShown()
{
    QFETCH(QString, url);
    QFETCH(QString, shown);
    QCOMPARE(ConnectionString::shown(url), shown);
}

void tst_Record::schemaMadeOnceByStationsStartingTogether()
{
    // Four threads each open the database for writing at once; errors[k] holds thread k's error,
    // "?" when it failed without text.
    QList<QString> errors(4);
    QList<QThread*> threads;
    for (int k = 0; k < errors.size(); ++k)
        threads << QThread::create([this, &errors, k] {
            RecordDatabase database(server.url());
            QString error;
            if (!database.open(RecordDatabase::Access::Write, &error))
                errors[k] = error.isEmpty() ? QStringLiteral("?") : error;
        });
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        // Waits up to two minutes for each thread before deleting it.
        QVERIFY(thread->wait(120000));
        delete thread;
    }
    for (const QString& error : errors)
        QVERIFY2(error.isEmpty(), qPrintable(error));
    // Exactly one row of schema_version shows that the schema was made once, at this build's
    // version.
    QSqlQuery version = ask("SELECT count(*), max(version) FROM schema_version");
    QVERIFY(version.next());
    QCOMPARE(version.value(0).toInt(), 1);
    QCOMPARE(version.value(1).toInt(), RecordSchema::version());
    QSqlQuery indexes = ask("SELECT indexdef FROM pg_indexes WHERE tablename = 'operations'");
    QStringList definitions;
    while (indexes.next())
        definitions << indexes.value(0).toString();
    // The three indexes by serial, station and result, each with time second, must be in the index
    // definitions.
    for (const char* columns :
        { "(serial, \"time\")", "(station, \"time\")", "(result, \"time\")" })
        QVERIFY2(definitions.join('\n').contains(columns), qPrintable(definitions.join('\n')));
    // The last_firmware view exists once the schema is made.
    QVERIFY(ask("SELECT * FROM last_firmware").isActive());
}

void tst_Record::everyLineStoredOnceWhateverIsSentAgain()
{
    const Journal journal(journalPath);
    QFile backup(dir->filePath("before.json"));
    // The backup's content, whose SHA-256 is later expected in backup_sha256.
    QVERIFY(backup.open(QIODevice::WriteOnly) && backup.write("{\"page\":\"00\"}") > 0);
    backup.close();
    JournalEntry started = entry(JournalEntry::Operation::FirmwareWrite, "TCT-1");
    started.stage = JournalEntry::Stage::Started;
    started.backupPath = backup.fileName();
    started.firmwareSigner = QStringLiteral("BAFA94FC88DF31F8");
    JournalEntry ended = started;
    ended.stage = JournalEntry::Stage::Ended;
    // The started line is appended twice, yet five distinct lineIds are expected, so each append
    // gets its own lineId.
    for (const JournalEntry& line : { entry(JournalEntry::Operation::Info, "TCT-1"), started,
             started, ended, entry(JournalEntry::Operation::SettingsSave, "TCT-2") })
        QVERIFY(journal.append(line));
    const QStringList ids = lineIds(journalPath);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 5);

    RecordSender sender(server.url(), Outbox(journalPath, positionPath));
    QString error;
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    // The first send stores all five and finds none already there.
    QCOMPARE(sender.counts().stored, 5);
    QCOMPARE(sender.counts().already, 0);
    QCOMPARE(Outbox(journalPath, positionPath).position().sent, 5);
    QCOMPARE(Outbox(journalPath, positionPath).waiting(), 0);
    // Sent again from the start, as after a position file lost: nothing more is stored.
    QVERIFY(QFile::remove(positionPath));
    RecordSender again(server.url(), Outbox(journalPath, positionPath));
    QVERIFY2(again.sendAll(&error), qPrintable(error));
    QCOMPARE(again.counts().stored, 0);
    QCOMPARE(again.counts().already, 5);
    QCOMPARE(rowCount(), 5);
    QSqlQuery stored = ask("SELECT id FROM operations");
    QStringList storedIds;
    while (stored.next())
        storedIds << stored.value(0).toString();
    // The stored ids are the journal's lineIds.
    QCOMPARE(
        QSet<QString>(storedIds.begin(), storedIds.end()), QSet<QString>(ids.begin(), ids.end()));

    QSqlQuery row = ask("SELECT write_id, station, operation, result, serial, file_name,"
                        " file_sha256, firmware_before, firmware_after, car, backup_sha256,"
                        " details->>'lineId', time, file_signer FROM operations WHERE result = 'ok'"
                        " AND operation = 'firmware-write'");
    QVERIFY(row.next());
    // write_id is the write's id and not a lineId; its station is this machine's, and its time
    // equals the ended line's time to the millisecond.
    QCOMPARE(row.value(0).toString(), ended.id);
    QCOMPARE(row.value(1).toString(), OperationRow::thisStation());
    QCOMPARE(row.value(4).toString(), QStringLiteral("TCT-1"));
    QCOMPARE(row.value(5).toString(), ended.firmwareFile);
    QCOMPARE(row.value(6).toString(), QString(64, 'a'));
    QCOMPARE(row.value(8).toString(), QStringLiteral("1.03.4501"));
    QCOMPARE(row.value(9).toInt(), 101);
    QCOMPARE(row.value(10).toString(),
        QString::fromLatin1(
            QCryptographicHash::hash("{\"page\":\"00\"}", QCryptographicHash::Sha256).toHex()));
    QCOMPARE(row.value(12).toDateTime().toMSecsSinceEpoch(), ended.time.toMSecsSinceEpoch());
    QCOMPARE(row.value(13).toString(), QStringLiteral("BAFA94FC88DF31F8"));
    // What this account newly stored: the second sending stored nothing.
    QCOMPARE(Outbox(journalPath, positionPath).position().sent, 0);
}

void tst_Record::linesOfOlderJournalsKeepOneId()
{
    // toJson of a fresh entry has no lineId, like a line of an older journal.
    JournalEntry old = entry(JournalEntry::Operation::SettingsSave, "TCT-9");
    const QByteArray line = old.toJson();
    QVERIFY(!line.contains("lineId"));
    QFile file(journalPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Changed after the first line was taken, so the two lines differ.
    old.serial = "TCT-10";
    file.write(line + '\n' + old.toJson() + '\n');
    file.close();
    QString error;
    // Sent twice from a lost position; the id each gets must not change between runs.
    for (int run = 0; run < 2; ++run) {
        QFile::remove(positionPath);
        RecordSender sender(server.url(), Outbox(journalPath, positionPath));
        QVERIFY2(sender.sendAll(&error), qPrintable(error));
    }
    QCOMPARE(rowCount(), 2);
    QSqlQuery row = ask("SELECT id FROM operations WHERE serial = 'TCT-9'");
    QVERIFY(row.next());
    // Without a lineId, the id is the SHA-256 of the line's bytes without the newline.
    QCOMPARE(row.value(0).toString(),
        QString::fromLatin1(QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex()));
}

void tst_Record::lineBeingWrittenWaits()
{
    const Journal journal(journalPath);
    QVERIFY(journal.append(entry(JournalEntry::Operation::Info, "TCT-1")));
    QFile file(journalPath);
    QVERIFY(file.open(QIODevice::Append));
    const QByteArray half = entry(JournalEntry::Operation::Info, "TCT-2").toJson();
    // Thirty bytes with no newline: a line still being written.
    file.write(half.left(30));
    file.flush();
    const Outbox outbox(journalPath, positionPath);
    // Only the complete line waits; the partial one does not count.
    QCOMPARE(outbox.waiting(), 1);
    RecordSender sender(server.url(), outbox);
    QString error;
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QCOMPARE(rowCount(), 1);
    // Completing the line lets the same sender store it on its next send.
    file.write(half.mid(30) + '\n');
    file.close();
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QCOMPARE(rowCount(), 2);
}

void tst_Record::refusedLoginLeavesTheOutbox()
{
    const Journal journal(journalPath);
    QVERIFY(journal.append(entry(JournalEntry::Operation::Info, "TCT-1")));
    // The role "nobody_here" does not exist, so the login is refused.
    RecordSender sender(server.url("nobody_here"), Outbox(journalPath, positionPath));
    QString error;
    QVERIFY(!sender.sendAll(&error));
    // The error names the user, is one line, and leaves the outbox and its missing position file
    // as they were.
    QVERIFY2(error.contains("nobody_here"), qPrintable(error));
    QVERIFY(!error.contains('\n'));
    QCOMPARE(Outbox(journalPath, positionPath).waiting(), 1);
    QVERIFY(!QFile::exists(positionPath));
}

void tst_Record::workerSendsOnceTheServerIsBack()
{
    QString error;
    // The worker starts while the server is down.
    QVERIFY2(server.stop(&error), qPrintable(error));
    const Journal journal(journalPath);
    QVERIFY(journal.append(entry(JournalEntry::Operation::Info, "TCT-1")));
    // The mutex guards told, which the worker's callback and the polling below both touch.
    QMutex mutex;
    QStringList told;
    {
        // The worker's outbox is the data folder's: this test's journal is put there.
        const Journal own;
        QFile::remove(own.path());
        QFile::remove(Outbox::defaultPath());
        QVERIFY(QDir().mkpath(QFileInfo(own.path()).path()));
        QVERIFY(QFile::copy(journalPath, own.path()));
        // The callback collects each text the worker tells.
        const auto worker = RecordWorker::start(server.url(), [&](const QString& text) {
            const QMutexLocker locker(&mutex);
            told << text;
        });
        QVERIFY(worker);
        // Waits up to a minute for the first notice that sending failed.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QMutexLocker locker(&mutex);
                return !told.isEmpty();
            }(),
            60000);
        // Appended while the server is down; with the first line it should reach the table once
        // the server is back.
        QVERIFY(own.append(entry(JournalEntry::Operation::FirmwareWrite, "TCT-1")));
        QVERIFY2(server.start(&error), qPrintable(error));
        reconnect();
        // Wakes the worker so it sends now, without waiting for its next turn.
        worker->wake();
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(), 2, 120000);
        QVERIFY(own.append(entry(JournalEntry::Operation::Restore, "TCT-1")));
        // The stated time of the last send is for a user; the test waits for the event.
        QVERIFY(worker->finish(120000));
    }
    // All three lines are stored, one notice was told, and nothing is left waiting.
    QCOMPARE(rowCount(), 3);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains("отправятся позже"), qPrintable(told.first()));
    QCOMPARE(Outbox().waiting(), 0);
}

// A file name with bytes that are no UTF-8 is kept by the journal as lone surrogates, which the
// server's jsonb refuses: the line goes in whole all the same, and the lines after it too.
void tst_Record::nonUtf8NameStoredWholeAndLinesAfterIt()
{
    const Journal journal(journalPath);
    JournalEntry odd = entry(JournalEntry::Operation::FirmwareWrite, "TCT-1");
    // FileName::fromNative turns the raw bytes into a QString that toNative turns back.
    odd.firmwareFile = FileName::fromNative("fw-\xff\xfe.bin");
    QVERIFY(journal.append(odd));
    QVERIFY(journal.append(entry(JournalEntry::Operation::Info, "TCT-2")));
    QVERIFY(journal.append(entry(JournalEntry::Operation::SettingsSave, "TCT-3")));
    RecordSender sender(
        server.url(), Outbox(journalPath, positionPath), SetAside(dir->filePath("aside.json")));
    QString error;
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QCOMPARE(sender.counts().stored, 3);
    // All three lines are stored, none set aside.
    QCOMPARE(sender.counts().setAside, 0);
    QCOMPARE(rowCount(), 3);
    QSqlQuery name = ask("SELECT file_name FROM operations WHERE serial = 'TCT-1'");
    QVERIFY(name.next());
    // The table keeps the bytes as text escapes with literal backslashes.
    QCOMPARE(name.value(0).toString(), QStringLiteral("fw-\\xff\\xfe.bin"));

    RecordDatabase database(server.url());
    const auto read = RecordHistory(database).read({}, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->entries.size(), 3);
    // Read back through RecordHistory, the name equals the journal's and gives the same bytes.
    QCOMPARE(read->entries.first().firmwareFile, odd.firmwareFile);
    QCOMPARE(FileName::toNative(read->entries.first().firmwareFile), QByteArray("fw-\xff\xfe.bin"));
}

// A line the server refuses for what it holds (here a rule the line breaks) is set aside with
// the server's reason; the lines after it are stored, and a later version tries it again.
void tst_Record::refusedLineSetAsideAndTriedByALaterVersion()
{
    const SetAside aside(dir->filePath("aside.json"));
    QString error;
    {
        // A send with an empty journal only makes the schema, so the table exists for the ALTER
        // below.
        RecordSender schema(server.url(), Outbox(journalPath, positionPath), aside);
        QVERIFY2(schema.sendAll(&error), qPrintable(error));
    }
    // The check constraint no_tct9 refuses the TCT-9 line, and its name must appear in the reason
    // that is set aside.
    ask("ALTER TABLE operations ADD CONSTRAINT no_tct9 CHECK (serial <> 'TCT-9')");
    const Journal journal(journalPath);
    for (const char* serial : { "TCT-1", "TCT-9", "TCT-2" })
        QVERIFY(journal.append(entry(JournalEntry::Operation::Info, serial)));
    RecordSender sender(server.url(), Outbox(journalPath, positionPath), aside);
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QCOMPARE(sender.counts().stored, 2);
    QCOMPARE(sender.counts().setAside, 1);
    // The refused line is set aside and no longer waits in the outbox.
    QCOMPARE(Outbox(journalPath, positionPath).waiting(), 0);
    QCOMPARE(rowCount(), 2);
    QCOMPARE(aside.lines().size(), 1);
    QVERIFY2(
        aside.lines().first().reason.contains("no_tct9"), qPrintable(aside.lines().first().reason));

    // The same version does not try again; a later one does.
    ask("ALTER TABLE operations DROP CONSTRAINT no_tct9");
    RecordSender same(server.url(), Outbox(journalPath, positionPath), aside);
    QVERIFY2(same.sendAll(&error), qPrintable(error));
    QCOMPARE(rowCount(), 2);
    const QString version = QCoreApplication::applicationVersion();
    // Set to a later version for this send only, and restored before the check so a failure cannot
    // leave it changed.
    QCoreApplication::setApplicationVersion(version + ".later");
    RecordSender later(server.url(), Outbox(journalPath, positionPath), aside);
    const bool sent = later.sendAll(&error);
    QCoreApplication::setApplicationVersion(version);
    QVERIFY2(sent, qPrintable(error));
    QCOMPARE(later.counts().stored, 1);
    QCOMPARE(rowCount(), 3);
    // Stored by the later version, the line leaves the set-aside list.
    QVERIFY(aside.lines().isEmpty());
}

// A table lock held by another session holds a statement no longer than its bound: the send
// fails, says why, and the line waits.
void tst_Record::lockHeldByAnotherSessionEndsTheStatement()
{
    QString error;
    {
        // Makes the schema, so the LOCK below finds the table.
        RecordSender schema(server.url(), Outbox(journalPath, positionPath));
        QVERIFY2(schema.sendAll(&error), qPrintable(error));
    }
    // Another session holds ACCESS EXCLUSIVE in an open transaction, so each statement on the
    // table waits for it.
    QSqlDatabase locker = QSqlDatabase::addDatabase("QPSQL", "locker");
    locker.setConnectOptions(server.url());
    QVERIFY2(locker.open(), qPrintable(locker.lastError().text()));
    QVERIFY(locker.transaction());
    // Rolls the lock back if a check returns early, so later tests do not block on it.
    const auto unlock = qScopeGuard([&] {
        if (locker.isOpen())
            locker.rollback();
    });
    QSqlQuery lock(locker);
    QVERIFY2(lock.exec("LOCK TABLE operations IN ACCESS EXCLUSIVE MODE"),
        qPrintable(lock.lastError().text()));
    QVERIFY(Journal(journalPath).append(entry(JournalEntry::Operation::Info, "TCT-1")));
    RecordSender sender(server.url(), Outbox(journalPath, positionPath));
    QVERIFY(!sender.sendAll(&error));
    // The statement_timeout of 5000 ms from the connection defaults ends the wait, and the error
    // says so.
    QVERIFY2(error.contains("statement timeout"), qPrintable(error));
    QCOMPARE(Outbox(journalPath, positionPath).waiting(), 1);
    // Releases the lock; the same sender then stores the waiting line.
    QVERIFY(locker.rollback());
    locker.close();
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QCOMPARE(rowCount(), 1);
}

// The README's grants, run as printed: a station stores and reads, quality reads with SELECT
// alone, and neither changes or removes a stored line.
void tst_Record::rolesOfTheReadme()
{
    QFile readme(README_PATH);
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // The text between the first two "record grants" markers; its first sql code block is run.
    const QString section
        = QString::fromUtf8(readme.readAll()).section("<!-- record grants -->", 1, 1);
    const QRegularExpression block(
        "```sql\n(.*?)```", QRegularExpression::DotMatchesEverythingOption);
    const QString grants = block.match(section).captured(1);
    QVERIFY(!grants.isEmpty());
    QString error;
    {
        // The owner makes the schema, as the README says.
        RecordSender owner(server.url(), Outbox(journalPath, positionPath));
        QVERIFY2(owner.sendAll(&error), qPrintable(error));
    }
    // The roles of an earlier run of this test, with whatever they were given.
    QSqlQuery earlier = ask("SELECT count(*) FROM pg_roles WHERE rolname = 'tarsvind_station'");
    // DROP OWNED BY fails on a role that does not exist, so it runs only when the role is there.
    if (earlier.next() && earlier.value(0).toInt() > 0)
        ask("DROP OWNED BY tarsvind_station, tarsvind_quality");
    ask("DROP ROLE IF EXISTS tarsvind_station, tarsvind_quality");
    // Statements are split on ';', so the block must not hold a semicolon inside one statement.
    for (const QString& statement : grants.split(';', Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            QVERIFY2(ask(statement).isActive(), qPrintable(statement));
    }
    QVERIFY(Journal(journalPath).append(entry(JournalEntry::Operation::Info, "TCT-1")));
    // The station role stores a line as itself.
    RecordSender station(server.url("tarsvind_station"), Outbox(journalPath, positionPath));
    QVERIFY2(station.sendAll(&error), qPrintable(error));
    QCOMPARE(station.counts().stored, 1);

    // The quality role counts and reads the line.
    RecordDatabase quality(server.url("tarsvind_quality"));
    const std::optional<qint64> rows = quality.rowCount(&error);
    QVERIFY2(rows, qPrintable(error));
    QCOMPARE(*rows, 1);
    RecordHistory::Question question;
    question.last = 5;
    const auto read = RecordHistory(quality).read(question, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->entries.size(), 1);
    QVERIFY(Journal(journalPath).append(entry(JournalEntry::Operation::Info, "TCT-2")));
    RecordSender reader(server.url("tarsvind_quality"), Outbox(journalPath, positionPath));
    // The quality role cannot store: the send fails with permission denied.
    QVERIFY(!reader.sendAll(&error));
    QVERIFY2(error.contains("permission denied"), qPrintable(error));

    for (const char* role : { "tarsvind_station", "tarsvind_quality" }) {
        // A connection named after each role, opened with that role's user.
        QSqlDatabase as = QSqlDatabase::addDatabase("QPSQL", role);
        as.setConnectOptions(server.url(role));
        QVERIFY2(as.open(), qPrintable(as.lastError().text()));
        QSqlQuery change(as);
        // Neither role may change or remove a stored line.
        QVERIFY(!change.exec("UPDATE operations SET result = 'ok'"));
        QVERIFY(!change.exec("DELETE FROM operations"));
        // The shift's views, for the dashboards a site runs, read with SELECT alone.
        for (const char* view : { "written_per_hour", "first_pass_yield", "failures_by_kind",
                 "firmware_per_day", "write_times" })
            QVERIFY2(change.exec(QStringLiteral("SELECT * FROM %1").arg(view)),
                qPrintable(change.lastError().text()));
        as.close();
    }
    // Still one row after all the roles' attempts.
    QCOMPARE(rowCount(), 1);
}

// TLS with sslmode=verify-full against a private CA, as the README shows it: the server's
// certificate is checked against the CA and the name; another CA, or an address the certificate
// does not name, is refused.
void tst_Record::tlsVerifiedAgainstAPrivateCa()
{
    // Under /tmp so the server's account can reach the key folder once it is opened to others
    // below.
    QTemporaryDir keys(QStringLiteral("/tmp/tarsvind-tls-XXXXXX"));
    QTemporaryDir stranger;
    QVERIFY(keys.isValid() && stranger.isValid());
    QVERIFY(makeAuthority(keys.path(), "Line CA", true));
    // A second authority that did not sign the server certificate.
    QVERIFY(makeAuthority(stranger.path(), "Other CA", false));
    // The server reads its key as the account it runs as, and only a key no one else may read.
    for (const char* name : { "server.key", "server.crt" }) {
        const QByteArray path = QFile::encodeName(keys.filePath(name));
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            QVERIFY(nobody && ::chown(path, nobody->pw_uid, nobody->pw_gid) == 0);
        }
        // The key is chowned to "nobody" under root and made 0600.
        QCOMPARE(::chmod(path, 0600), 0);
    }
    // 0755 lets the server's account enter the key folder.
    QCOMPARE(::chmod(QFile::encodeName(keys.path()), 0755), 0);
    const int port = freePort();
    QVERIFY(port > 0);
    // A second cluster in its own folder, listening on loopback TCP with TLS on. Its options come
    // after the defaults, so its listen_addresses replaces the empty one.
    PgServer tls;
    tls.setOptions(QStringLiteral("-c listen_addresses=127.0.0.1 -c port=%1 -c ssl=on "
                                  "-c ssl_cert_file=%2 -c ssl_key_file=%3")
                       .arg(port)
                       .arg(keys.filePath("server.crt"), keys.filePath("server.key")));
    QString error;
    QVERIFY2(tls.start(&error), qPrintable(error));
    // A verify-full connection string to host on the chosen port, checked against the authority
    // file ca.
    const auto url = [&](const QString& host, const QString& ca) {
        return QStringLiteral("host=%1 port=%2 dbname=postgres user=tarsvind "
                              "sslmode=verify-full sslrootcert=%3")
            .arg(host)
            .arg(port)
            .arg(ca);
    };
    {
        // Checked against its own authority under the name localhost, the connection succeeds and
        // counts 0 rows in the new cluster.
        RecordDatabase database(url("localhost", keys.filePath("ca.crt")));
        const std::optional<qint64> rows = database.rowCount(&error);
        QVERIFY2(rows, qPrintable(error));
        QCOMPARE(*rows, 0);
    }
    for (const QString& refused : { url("localhost", stranger.filePath("ca.crt")),
             url("127.0.0.1", keys.filePath("ca.crt")) }) {
        RecordDatabase database(refused);
        QVERIFY(!database.rowCount(&error));
        QVERIFY2(!database.connected(), qPrintable(error));
        QVERIFY2(
            error.contains("certificate") || error.contains("does not match"), qPrintable(error));
    }
}

// A FIFO under the journal's or the position's name holds nothing up: it is passed over and said.
void tst_Record::fifoWhereAFileBelongsIsSaid()
{
    // A FIFO where the journal belongs: the send must fail at once with the file's name, not wait
    // for a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(journalPath), 0600), 0);
    RecordSender sender(server.url(), Outbox(journalPath, positionPath));
    QString error;
    QVERIFY(!sender.sendAll(&error));
    QVERIFY2(error.contains("journal-test.jsonl"), qPrintable(error));
    QVERIFY(QFile::remove(journalPath));
    QVERIFY(Journal(journalPath).append(entry(JournalEntry::Operation::Info, "TCT-1")));
    // A FIFO as the position file: the outbox gives a problem naming it and still counts the
    // journal's line.
    QCOMPARE(::mkfifo(QFile::encodeName(positionPath), 0600), 0);
    const Outbox outbox(journalPath, positionPath);
    QVERIFY2(outbox.position().problem.contains("record-outbox-test.json"),
        qPrintable(outbox.position().problem));
    QCOMPARE(outbox.waiting(), 1);
}

// The end of a command or of the programmer with the server's processes stopped in the middle
// of a send: the worker is given its time (or a signal ends the wait), then left behind while
// the server hangs; once the server moves again, the line it was sending is stored.
void tst_Record::workerLeftBehindWhenTheServerHangs_data()
{
    // false: finish waits only the worker's last-send bound. true: the wait is ten minutes and its
    // callback always returns true, as in the row named for a signal.
    QTest::addColumn<bool>("signalled");
    QTest::newRow("its time ends") << false;
    QTest::newRow("a signal ends the wait") << true;
}

void tst_Record::workerLeftBehindWhenTheServerHangs()
{
    QFETCH(bool, signalled);
    // A journal at the default path: RecordWorker reads the data folder's journal and outbox.
    const Journal own;
    QFile::remove(own.path());
    QFile::remove(Outbox::defaultPath());
    QVERIFY(QDir().mkpath(QFileInfo(own.path()).path()));
    QVERIFY(own.append(entry(JournalEntry::Operation::Info, "TCT-1")));
    const auto worker = RecordWorker::start(server.url(), [](const QString&) {});
    QVERIFY(worker);
    // The first line is stored before the server is frozen.
    QTRY_COMPARE_WITH_TIMEOUT(rowCount(), 1, 120000);
    // Freezes the postmaster and its children.
    QVERIFY(server.signalAll(SIGSTOP));
    // Resumes the server if a check returns early, so later tests find it running.
    const auto resume = qScopeGuard([&] { server.signalAll(SIGCONT); });
    QVERIFY(own.append(entry(JournalEntry::Operation::Restore, "TCT-1")));
    worker->wake();
    const bool ended = signalled ? worker->finish(600000, [] { return true; })
                                 : worker->finish(RecordWorker::LastSendMs);
    // finish must give up and leave the worker's thread running, which BoundedWait reports.
    QVERIFY(!ended);
    QVERIFY(BoundedWait::leftRunning());
    // Once resumed, the line the worker was sending is stored without a new wake.
    QVERIFY(server.signalAll(SIGCONT));
    reconnect();
    QTRY_COMPARE_WITH_TIMEOUT(rowCount(), 2, 120000);
}

// The README's questions, run as they are printed there, over two stations' lines.
void tst_Record::questionsOfTheReadmeAnswered()
{
    QFile readme(README_PATH);
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // The text after the "record questions" marker; each sql block in it is one question, four in
    // all.
    const QString section = text.section("<!-- record questions -->", 1, 1);
    QStringList questions;
    const QRegularExpression block(
        "```sql\n(.*?)```", QRegularExpression::DotMatchesEverythingOption);
    for (auto match = block.globalMatch(section); match.hasNext();)
        questions << match.next().captured(1);
    QCOMPARE(questions.size(), 4);

    const QString serial = QStringLiteral("TCT-2026-000000000001");
    // Each entry sets a station, operation, serial, stage and success. Station a has a started and
    // an ended write of serial and a failed settings save; station b an ended write of serial, an
    // interrupted restore and an info. Then TCT-5 is unconfirmed at a, and TCT-6 is unconfirmed at
    // b and confirmed later.
    const struct {
        const char* station;
        JournalEntry::Operation operation;
        QString serial;
        JournalEntry::Stage stage;
        bool succeeded;
        // Of a firmware write: its version not told after it (1), or told later, a line of the
        // write before (2).
        int confirmation = 0;
    } lines[] = {
        { "station-a", JournalEntry::Operation::FirmwareWrite, serial, JournalEntry::Stage::Started,
            false },
        { "station-a", JournalEntry::Operation::FirmwareWrite, serial, JournalEntry::Stage::Ended,
            true },
        { "station-a", JournalEntry::Operation::SettingsSave, "TCT-2", JournalEntry::Stage::Ended,
            false },
        { "station-b", JournalEntry::Operation::FirmwareWrite, serial, JournalEntry::Stage::Ended,
            true },
        { "station-b", JournalEntry::Operation::Restore, "TCT-3", JournalEntry::Stage::Interrupted,
            false },
        { "station-b", JournalEntry::Operation::Info, "TCT-3", JournalEntry::Stage::Ended, true },
        { "station-a", JournalEntry::Operation::FirmwareWrite, "TCT-5", JournalEntry::Stage::Ended,
            false, 1 },
        { "station-b", JournalEntry::Operation::FirmwareWrite, "TCT-6", JournalEntry::Stage::Ended,
            false, 1 },
        { "station-b", JournalEntry::Operation::FirmwareWrite, "TCT-6", JournalEntry::Stage::Ended,
            true, 2 },
    };
    QString error;
    QString writeId;
    for (const auto& line : lines) {
        // Each line is recorded under its station's machine id, sent from that station's own
        // journal and outbox.
        MachineId::setId(line.station);
        const QString path = dir->filePath(QStringLiteral("journal-%1.jsonl").arg(line.station));
        JournalEntry written = entry(line.operation, line.serial);
        written.stage = line.stage;
        written.succeeded = line.succeeded;
        written.unconfirmed = line.confirmation == 1;
        written.confirmed = line.confirmation == 2;
        if (written.unconfirmed)
            written.firmwareAfter.clear();
        // A confirming line takes the id of the line before it, so the TCT-6 pair is one write.
        if (written.confirmed)
            written.id = writeId;
        writeId = written.id;
        QVERIFY(Journal(path).append(written));
        RecordSender sender(server.url(), Outbox(path, path + ".outbox"));
        QVERIFY2(sender.sendAll(&error), qPrintable(error));
    }
    const QString host = Journal::hostName();
    QSqlQuery firmware = ask(questions[0]);
    QStringList written;
    while (firmware.next())
        written << firmware.value("station").toString() + ' '
                + firmware.value("firmware_after").toString() + ' '
                + firmware.value("result").toString();
    // Question 0: the two successful writes of serial, each with its station's tag and the version
    // after.
    QCOMPARE(written,
        QStringList({ host + '/' + tagOf("station-a") + " 1.03.4501 ok",
            host + '/' + tagOf("station-b") + " 1.03.4501 ok" }));
    QSqlQuery perStation = ask(questions[1]);
    QStringList failures;
    while (perStation.next())
        failures << perStation.value("station").toString() + ' '
                + perStation.value("failed").toString();
    // In the order of the stations' names, which are their tags.
    QStringList failed { host + '/' + tagOf("station-a") + " 1",
        host + '/' + tagOf("station-b") + " 1" };
    failed.sort();
    QCOMPARE(failures, failed);
    QSqlQuery twice = ask(questions[2]);
    QVERIFY(twice.next());
    QCOMPARE(twice.value("serial").toString(), serial);
    // Question 2: only serial was written twice, once at each station.
    QCOMPARE(twice.value("writes").toInt(), 2);
    QVERIFY(!twice.next());
    // A write confirmed later is the firmware its module was last seen with.
    QSqlQuery confirmed = ask("SELECT station FROM last_firmware WHERE serial = 'TCT-6'");
    QVERIFY(confirmed.next());
    QCOMPARE(confirmed.value(0).toString(), host + '/' + tagOf("station-b"));
    // TCT-5, never confirmed, has no last firmware.
    QVERIFY(!ask("SELECT 1 FROM last_firmware WHERE serial = 'TCT-5'").next());
    QSqlQuery last
        = ask("SELECT firmware, station FROM last_firmware WHERE serial = '" + serial + "'");
    QVERIFY(last.next());
    QCOMPARE(last.value(0).toString(), QStringLiteral("1.03.4501"));
    // The station is named by the hash of its machine id, never the id itself.
    QCOMPARE(last.value(1).toString(), host + '/' + tagOf("station-b"));
    // A write not confirmed is neither a failure nor a good write; confirmed later, it is no
    // longer waiting.
    QSqlQuery unconfirmed = ask(questions[3]);
    QStringList waiting;
    while (unconfirmed.next())
        waiting << unconfirmed.value("station").toString() + ' '
                + unconfirmed.value("serial").toString();
    // Question 3: only TCT-5 still waits, since TCT-6 was confirmed.
    QCOMPARE(waiting, QStringList { host + '/' + tagOf("station-a") + " TCT-5" });
}

namespace {

// What the shift's views should say, counted as the lines are made.
struct ShiftCounts {
    // ok and failed count ended writes per "station yyyy-MM-dd HH"; failed leaves refused writes
    // out.
    QMap<QString, int> ok; // by "station hour"
    QMap<QString, int> failed;
    QMap<QString, int> modules; // by "station day"
    // Modules and those whose first write counted, per "station day"; a refused first write still
    // counts as first pass.
    QMap<QString, int> firstPass;
    QMap<QString, QStringList> failures; // by "station hour kind": the serials
    QMap<QString, int> firmware; // by "day firmware": modules
    // Write durations in seconds per station: the time from a line's time to its ended stamp.
    QMap<QString, QList<double>> seconds; // by station
};

QByteArray endedAt(const QByteArray& line, const QDateTime& end)
{
    // Replaces the closing brace with an "ended" field, so the line must end with '}' and no
    // newline. For a UTC time, {"a":1} becomes {"a":1,"ended":"2026-03-02T08:00:05.000Z"}.
    return line.chopped(1) + ",\"ended\":\"" + end.toString(Qt::ISODateWithMs).toLatin1() + "\"}";
}

// Linear interpolation between sorted neighbours. For {40,47,54}: 0.5 gives position 1.0 and so
// 47; 0.95 gives 1.9, so 47 + 0.9 × 7 = 53.3. The list must not be empty.
double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double at = fraction * double(values.size() - 1);
    const int below = int(at);
    if (below + 1 >= values.size())
        return values.last();
    return values[below] + (at - below) * (values[below + 1] - values[below]);
}

} // namespace

// Two stations, two days, three hours each: first writes that fail and are written again, one
// cut off, one refused before anything was written, two firmware versions. What the views say
// equals what was made.
void tst_Record::shiftViewsCountAGeneratedShift()
{
    QString error;
    // Lines are made here and stored directly through the database, without a journal or sender.
    RecordDatabase database(server.url());
    QVERIFY2(database.open(RecordDatabase::Access::Write, &error), qPrintable(error));
    QList<OperationRow> rows;
    ShiftCounts counts;
    const QDateTime start(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC);
    // Turns a line into a row for station. An ended line gets an ended stamp seconds after its
    // time; started and interrupted lines get none.
    const auto add = [&](const QString& station, const JournalEntry& line, int seconds) {
        QByteArray bytes = line.toJson();
        if (line.stage == JournalEntry::Stage::Ended)
            bytes = endedAt(bytes, line.time.addSecs(seconds));
        const auto row = OperationRow::fromLine(bytes, station);
        QVERIFY(row);
        rows << *row;
    };
    // line-1 makes 3 modules an hour and line-2 5, over hours 8 to 10 on two days: 48 modules in
    // all.
    for (const QString station : { "line-1", "line-2" }) {
        for (int day = 0; day < 2; ++day) {
            const QString dayKey = start.addDays(day).toString("yyyy-MM-dd");
            for (int hour = 8; hour < 11; ++hour) {
                const QDateTime at = start.addDays(day).addSecs(hour * 3600);
                const QString hourKey = at.toString("yyyy-MM-dd HH");
                for (int k = 0; k < (station == QLatin1String("line-1") ? 3 : 5); ++k) {
                    // For example "line-2-109-2" is line-2, day 1, hour 9, k 2.
                    const QString serial
                        = QStringLiteral("%1-%2-%3").arg(station).arg(day * 100 + hour).arg(k);
                    JournalEntry write = entry(JournalEntry::Operation::FirmwareWrite, serial);
                    // Day 0 writes one version and day 1 another.
                    write.firmwareAfter = day == 0 ? "1.03.4501" : "1.04.0001";
                    // Modules a minute apart within the hour.
                    write.time = at.addSecs(k * 60);
                    write.stage = JournalEntry::Stage::Started;
                    add(station, write, 0);
                    // k 0 fails, k 1 on line-2 is cut off, k 2 on the first hour is refused:
                    // each is written again and takes.
                    QString kind;
                    // For line-1 at hour 8: k 0 fails, k 1 takes at once, k 2 is refused. That
                    // gives 3 ok, 1 failed, and 2 of 3 first pass.
                    if (k == 0)
                        kind = "failed";
                    else if (k == 1 && station == QLatin1String("line-2"))
                        kind = "interrupted";
                    else if (k == 2 && hour == 8)
                        kind = "refused";
                    if (!kind.isEmpty()) {
                        JournalEntry failed = write;
                        failed.stage = kind == QLatin1String("interrupted")
                            ? JournalEntry::Stage::Interrupted
                            : JournalEntry::Stage::Ended;
                        failed.succeeded = false;
                        failed.refused = kind == QLatin1String("refused");
                        failed.firmwareAfter.clear();
                        // The failed attempt ends 5 seconds after it began.
                        add(station, failed, 5);
                        counts.failures[station + ' ' + hourKey + ' ' + kind] << serial;
                        if (kind != QLatin1String("refused"))
                            ++counts.failed[station + ' ' + hourKey];
                        // A write cut off never said when it ended.
                        if (kind == QLatin1String("failed"))
                            counts.seconds[station] << 5;
                        // The write done again is a new write with its own id, 30 seconds later,
                        // still in the same hour.
                        write.id = Journal::newId();
                        write.time = write.time.addSecs(30);
                    }
                    ++counts.modules[station + ' ' + dayKey];
                    if (kind.isEmpty() || kind == QLatin1String("refused"))
                        ++counts.firstPass[station + ' ' + dayKey];
                    write.stage = JournalEntry::Stage::Ended;
                    write.succeeded = true;
                    // line-1 takes 40, 47 and 54 seconds; line-2 adds 20 to each k, so k 3 takes
                    // 40 + 21 + 20 = 81.
                    const int seconds = 40 + 7 * k + (station == QLatin1String("line-2") ? 20 : 0);
                    add(station, write, seconds);
                    counts.seconds[station] << seconds;
                    ++counts.ok[station + ' ' + hourKey];
                    // Firmware per day counts the successful write of each module with its version
                    // after.
                    ++counts.firmware[dayKey + ' ' + write.firmwareAfter];
                }
            }
        }
    }
    RecordDatabase::Stored stored;
    QVERIFY2(database.store(rows, &stored, &error), qPrintable(error));
    // Each generated row is new, so all are stored.
    QCOMPARE(stored.stored, rows.size());
    // The views group by hour and day in the session's time zone; UTC matches the keys built here.
    ask("SET TIME ZONE 'UTC'");

    QMap<QString, int> ok;
    QMap<QString, int> failed;
    for (QSqlQuery q = ask("SELECT station, to_char(hour, 'YYYY-MM-DD HH24'), ok, failed"
                           " FROM written_per_hour");
         q.next();) {
        const QString key = q.value(0).toString() + ' ' + q.value(1).toString();
        ok[key] = q.value(2).toInt();
        // Hours with no failures are left out, as counts.failed has no zero entries.
        if (q.value(3).toInt() > 0)
            failed[key] = q.value(3).toInt();
    }
    QCOMPARE(ok, counts.ok);
    QCOMPARE(failed, counts.failed);

    QMap<QString, int> modules;
    QMap<QString, int> firstPass;
    for (QSqlQuery q = ask("SELECT station, to_char(day, 'YYYY-MM-DD'), modules, first_pass, yield"
                           " FROM first_pass_yield");
         q.next();) {
        const QString key = q.value(0).toString() + ' ' + q.value(1).toString();
        modules[key] = q.value(2).toInt();
        firstPass[key] = q.value(3).toInt();
        // Yield is first_pass over modules, compared within 1e-4.
        QVERIFY(qAbs(q.value(4).toDouble() - double(firstPass[key]) / modules[key]) < 1e-4);
    }
    QCOMPARE(modules, counts.modules);
    QCOMPARE(firstPass, counts.firstPass);

    QMap<QString, QStringList> failures;
    for (QSqlQuery q = ask("SELECT station, to_char(hour, 'YYYY-MM-DD HH24'), kind, failures,"
                           " array_to_string(serials, ' ') FROM failures_by_kind");
         q.next();) {
        const QString key
            = q.value(0).toString() + ' ' + q.value(1).toString() + ' ' + q.value(2).toString();
        // The serials come back as one space-joined array; their count must equal the view's
        // failure count.
        failures[key] = q.value(4).toString().split(' ');
        QCOMPARE(q.value(3).toInt(), failures[key].size());
    }
    QCOMPARE(failures, counts.failures);

    QMap<QString, int> firmware;
    for (QSqlQuery q = ask("SELECT to_char(day, 'YYYY-MM-DD'), firmware, modules, identifier"
                           " FROM firmware_per_day");
         q.next();) {
        firmware[q.value(0).toString() + ' ' + q.value(1).toString()] = q.value(2).toInt();
        // Every write carries the identifier that entry sets.
        QCOMPARE(q.value(3).toString(), QStringLiteral("T-0102-0300"));
    }
    QCOMPARE(firmware, counts.firmware);

    int stations = 0;
    for (QSqlQuery q = ask("SELECT station, writes, median_s, p95_s FROM write_times"); q.next();) {
        const QList<double> expected = counts.seconds.value(q.value(0).toString());
        QCOMPARE(q.value(1).toInt(), expected.size());
        // The median must be exact; p95 must agree within 1e-6.
        QCOMPARE(q.value(2).toDouble(), percentile(expected, 0.5));
        QVERIFY(qAbs(q.value(3).toDouble() - percentile(expected, 0.95)) < 1e-6);
        ++stations;
    }
    QCOMPARE(stations, 2);
}

// The last line of a write says when the write ended; its first line, and a read, do not.
void tst_Record::writeEndSaysWhenItEnded()
{
    JournalEntry write = entry(JournalEntry::Operation::SettingsSave, "TCT-9");
    // Begun three seconds ago, so the ended stamp added when the last line is appended is at least
    // 3 seconds later.
    write.time = QDateTime::currentDateTime().addSecs(-3);
    write.stage = JournalEntry::Stage::Started;
    QVERIFY(Journal(journalPath).append(write));
    write.stage = JournalEntry::Stage::Ended;
    QVERIFY(Journal(journalPath).append(write));
    QVERIFY(Journal(journalPath).append(entry(JournalEntry::Operation::Info, "TCT-9")));
    QString error;
    RecordSender sender(server.url(), Outbox(journalPath, positionPath));
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QSqlQuery ends = ask("SELECT result, operation, details ->> 'ended' IS NOT NULL FROM operations"
                         " ORDER BY result, operation");
    QStringList seen;
    while (ends.next())
        seen << ends.value(0).toString() + ' ' + ends.value(1).toString() + ' '
                + ends.value(2).toString();
    // Only the ended settings save carries ended; the started line and the info do not.
    QCOMPARE(seen,
        QStringList({ "ok info false", "ok settings-save true", "started settings-save false" }));
    QSqlQuery times = ask("SELECT writes, median_s FROM write_times");
    QVERIFY(times.next());
    // One write time, at least three seconds long.
    QCOMPARE(times.value(0).toInt(), 1);
    QVERIFY2(times.value(1).toDouble() >= 3.0, qPrintable(times.value(1).toString()));
    QVERIFY(!times.next());
}

// A QCoreApplication without a GUI runs every test slot of tst_Record.
QTEST_GUILESS_MAIN(tst_Record)
#include "tst_record.moc"
