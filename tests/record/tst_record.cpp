#include "connectionstring.h"
#include "journal.h"
#include "machineid.h"
#include "outbox.h"
#include "pgserver.h"
#include "recordschema.h"
#include "recordsender.h"
#include "recordworker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// The record against a real PostgreSQL: what a station's journal holds reaches the table once,
// whatever is sent again, and a server that is down or refuses only delays it.
class tst_Record : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectionString_data();
    void connectionString();
    void schemaMadeOnceByStationsStartingTogether();
    void everyLineStoredOnceWhateverIsSentAgain();
    void linesOfOlderJournalsKeepOneId();
    void lineBeingWrittenWaits();
    void refusedLoginLeavesTheOutbox();
    void workerSendsOnceTheServerIsBack();
    void questionsOfTheReadmeAnswered();

private:
    void reconnect();
    QSqlQuery ask(const QString& sql);
    qint64 rowCount();
    JournalEntry entry(JournalEntry::Operation operation, const QString& serial) const;

    PgServer server;
    std::unique_ptr<QTemporaryDir> dir;
    QString journalPath;
    QString positionPath;
};

namespace {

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

} // namespace

void tst_Record::initTestCase()
{
    QSqlDatabase::addDatabase("QPSQL", "check")
        .setConnectOptions(server.url() + " options='-c client_min_messages=warning'");
}

void tst_Record::init()
{
    // Started again when a test that stops it failed before it could.
    QString error;
    if (!server.running())
        QVERIFY2(server.start(&error), qPrintable(error));
    reconnect();
    dir = std::make_unique<QTemporaryDir>();
    journalPath = dir->filePath("journal-test.jsonl");
    positionPath = dir->filePath("record-outbox-test.json");
    // Each test starts from an empty record of the current version.
    ask("DROP VIEW IF EXISTS last_firmware");
    ask("DROP TABLE IF EXISTS operations, schema_version");
}

void tst_Record::cleanup() { MachineId::setId(QString()); }

void tst_Record::reconnect()
{
    QSqlDatabase check = QSqlDatabase::database("check", false);
    check.close();
    QVERIFY2(check.open(), qPrintable(check.lastError().text()));
}

QSqlQuery tst_Record::ask(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database("check"));
    if (!query.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

qint64 tst_Record::rowCount()
{
    QSqlQuery query = ask("SELECT count(*), count(DISTINCT id) FROM operations");
    if (!query.next())
        return -1;
    // A line stored twice would show as more rows than ids: the key forbids it, and this says so.
    return query.value(0) == query.value(1) ? query.value(0).toLongLong() : -2;
}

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
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("options"); // empty: refused
    QTest::newRow("keywords") << "host=/tmp/x dbname=line user=bench"
                              << "application_name='tarsvind' connect_timeout='5' host='/tmp/x' "
                                 "dbname='line' user='bench'";
    QTest::newRow("quoted value") << "host=db application_name='bench 3' connect_timeout = 2"
                                  << "host='db' application_name='bench 3' connect_timeout='2'";
    QTest::newRow("uri") << "postgresql://bench@db.example:5433/line?sslmode=require"
                         << "application_name='tarsvind' connect_timeout='5' user='bench' "
                            "port='5433' host='db.example' dbname='line' sslmode='require'";
    QTest::newRow("uri with a socket folder")
        << "postgresql:///line?host=%2Fvar%2Frun%2Fpostgresql"
        << "application_name='tarsvind' connect_timeout='5' dbname='line' "
           "host='/var/run/postgresql'";
    QTest::newRow("password in keywords") << "host=db password=secret"
                                          << "";
    QTest::newRow("password in uri") << "postgresql://bench:secret@db/line"
                                     << "";
    QTest::newRow("unclosed quote") << "host='db"
                                    << "";
    QTest::newRow("no value") << "host"
                              << "";
}

void tst_Record::connectionString()
{
    QFETCH(QString, url);
    QFETCH(QString, options);
    QString error;
    QCOMPARE(ConnectionString::options(url, &error), options);
    QCOMPARE(error.isEmpty(), !options.isEmpty());
    if (url.contains("secret"))
        QVERIFY2(error.contains(".pgpass") && !error.contains("secret"), qPrintable(error));
}

void tst_Record::schemaMadeOnceByStationsStartingTogether()
{
    QList<QString> errors(4);
    QList<QThread*> threads;
    for (int k = 0; k < errors.size(); ++k)
        threads << QThread::create([this, &errors, k] {
            RecordDatabase database(server.url());
            QString error;
            if (!database.open(&error))
                errors[k] = error.isEmpty() ? QStringLiteral("?") : error;
        });
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(120000));
        delete thread;
    }
    for (const QString& error : errors)
        QVERIFY2(error.isEmpty(), qPrintable(error));
    QSqlQuery version = ask("SELECT count(*), max(version) FROM schema_version");
    QVERIFY(version.next());
    QCOMPARE(version.value(0).toInt(), 1);
    QCOMPARE(version.value(1).toInt(), RecordSchema::version());
    QSqlQuery indexes = ask("SELECT indexdef FROM pg_indexes WHERE tablename = 'operations'");
    QStringList definitions;
    while (indexes.next())
        definitions << indexes.value(0).toString();
    for (const char* columns :
        { "(serial, \"time\")", "(station, \"time\")", "(result, \"time\")" })
        QVERIFY2(definitions.join('\n').contains(columns), qPrintable(definitions.join('\n')));
    QVERIFY(ask("SELECT * FROM last_firmware").isActive());
}

void tst_Record::everyLineStoredOnceWhateverIsSentAgain()
{
    const Journal journal(journalPath);
    QFile backup(dir->filePath("before.json"));
    QVERIFY(backup.open(QIODevice::WriteOnly) && backup.write("{\"page\":\"00\"}") > 0);
    backup.close();
    JournalEntry started = entry(JournalEntry::Operation::FirmwareWrite, "TCT-1");
    started.stage = JournalEntry::Stage::Started;
    started.backupPath = backup.fileName();
    JournalEntry ended = started;
    ended.stage = JournalEntry::Stage::Ended;
    for (const JournalEntry& line : { entry(JournalEntry::Operation::Info, "TCT-1"), started,
             started, ended, entry(JournalEntry::Operation::SettingsSave, "TCT-2") })
        QVERIFY(journal.append(line));
    const QStringList ids = lineIds(journalPath);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 5);

    RecordSender sender(server.url(), Outbox(journalPath, positionPath));
    QString error;
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QCOMPARE(sender.sent(), 5);
    QCOMPARE(Outbox(journalPath, positionPath).waiting(), 0);
    // Sent again from the start, as after a position file lost: nothing more is stored.
    QVERIFY(QFile::remove(positionPath));
    RecordSender again(server.url(), Outbox(journalPath, positionPath));
    QVERIFY2(again.sendAll(&error), qPrintable(error));
    QCOMPARE(rowCount(), 5);
    QSqlQuery stored = ask("SELECT id FROM operations");
    QStringList storedIds;
    while (stored.next())
        storedIds << stored.value(0).toString();
    QCOMPARE(
        QSet<QString>(storedIds.begin(), storedIds.end()), QSet<QString>(ids.begin(), ids.end()));

    QSqlQuery row = ask("SELECT write_id, station, operation, result, serial, file_name,"
                        " file_sha256, firmware_before, firmware_after, car, backup_sha256,"
                        " details->>'lineId', time FROM operations WHERE result = 'ok'"
                        " AND operation = 'firmware-write'");
    QVERIFY(row.next());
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
    QCOMPARE(Outbox(journalPath, positionPath).position().sent, 5);
}

void tst_Record::linesOfOlderJournalsKeepOneId()
{
    JournalEntry old = entry(JournalEntry::Operation::SettingsSave, "TCT-9");
    const QByteArray line = old.toJson();
    QVERIFY(!line.contains("lineId"));
    QFile file(journalPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    old.serial = "TCT-10";
    file.write(line + '\n' + old.toJson() + '\n');
    file.close();
    QString error;
    for (int run = 0; run < 2; ++run) {
        QFile::remove(positionPath);
        RecordSender sender(server.url(), Outbox(journalPath, positionPath));
        QVERIFY2(sender.sendAll(&error), qPrintable(error));
    }
    QCOMPARE(rowCount(), 2);
    QSqlQuery row = ask("SELECT id FROM operations WHERE serial = 'TCT-9'");
    QVERIFY(row.next());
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
    file.write(half.left(30));
    file.flush();
    const Outbox outbox(journalPath, positionPath);
    QCOMPARE(outbox.waiting(), 1);
    RecordSender sender(server.url(), outbox);
    QString error;
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QCOMPARE(rowCount(), 1);
    file.write(half.mid(30) + '\n');
    file.close();
    QVERIFY2(sender.sendAll(&error), qPrintable(error));
    QCOMPARE(rowCount(), 2);
}

void tst_Record::refusedLoginLeavesTheOutbox()
{
    const Journal journal(journalPath);
    QVERIFY(journal.append(entry(JournalEntry::Operation::Info, "TCT-1")));
    RecordSender sender(server.url("nobody_here"), Outbox(journalPath, positionPath));
    QString error;
    QVERIFY(!sender.sendAll(&error));
    QVERIFY2(error.contains("nobody_here"), qPrintable(error));
    QVERIFY(!error.contains('\n'));
    QCOMPARE(Outbox(journalPath, positionPath).waiting(), 1);
    QVERIFY(!QFile::exists(positionPath));
}

void tst_Record::workerSendsOnceTheServerIsBack()
{
    QString error;
    QVERIFY2(server.stop(&error), qPrintable(error));
    const Journal journal(journalPath);
    QVERIFY(journal.append(entry(JournalEntry::Operation::Info, "TCT-1")));
    QMutex mutex;
    QStringList told;
    {
        // The worker's outbox is the data folder's: this test's journal is put there.
        const Journal own;
        QFile::remove(own.path());
        QFile::remove(Outbox::defaultPath());
        QVERIFY(QDir().mkpath(QFileInfo(own.path()).path()));
        QVERIFY(QFile::copy(journalPath, own.path()));
        const auto worker = RecordWorker::start(server.url(), [&](const QString& text) {
            const QMutexLocker locker(&mutex);
            told << text;
        });
        QVERIFY(worker);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QMutexLocker locker(&mutex);
                return !told.isEmpty();
            }(),
            60000);
        QVERIFY(own.append(entry(JournalEntry::Operation::FirmwareWrite, "TCT-1")));
        QVERIFY2(server.start(&error), qPrintable(error));
        reconnect();
        worker->wake();
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(), 2, 120000);
        QVERIFY(own.append(entry(JournalEntry::Operation::Restore, "TCT-1")));
        worker->finish();
    }
    QCOMPARE(rowCount(), 3);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains("отправятся позже"), qPrintable(told.first()));
    QCOMPARE(Outbox().waiting(), 0);
}

// The README's questions, run as they are printed there, over two stations' lines.
void tst_Record::questionsOfTheReadmeAnswered()
{
    QFile readme(README_PATH);
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString section = text.section("<!-- record questions -->", 1, 1);
    QStringList questions;
    const QRegularExpression block(
        "```sql\n(.*?)```", QRegularExpression::DotMatchesEverythingOption);
    for (auto match = block.globalMatch(section); match.hasNext();)
        questions << match.next().captured(1);
    QCOMPARE(questions.size(), 4);

    const QString serial = QStringLiteral("TCT-2026-000000000001");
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
        MachineId::setId(line.station);
        const QString path = dir->filePath(QStringLiteral("journal-%1.jsonl").arg(line.station));
        JournalEntry written = entry(line.operation, line.serial);
        written.stage = line.stage;
        written.succeeded = line.succeeded;
        written.unconfirmed = line.confirmation == 1;
        written.confirmed = line.confirmation == 2;
        if (written.unconfirmed)
            written.firmwareAfter.clear();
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
    QCOMPARE(written,
        QStringList({ host + "/station-a 1.03.4501 ok", host + "/station-b 1.03.4501 ok" }));
    QSqlQuery failed = ask(questions[1]);
    QStringList failures;
    while (failed.next())
        failures << failed.value("station").toString() + ' ' + failed.value("failed").toString();
    QCOMPARE(failures, QStringList({ host + "/station-a 1", host + "/station-b 1" }));
    QSqlQuery twice = ask(questions[2]);
    QVERIFY(twice.next());
    QCOMPARE(twice.value("serial").toString(), serial);
    QCOMPARE(twice.value("writes").toInt(), 2);
    QVERIFY(!twice.next());
    QSqlQuery last
        = ask("SELECT firmware, station FROM last_firmware WHERE serial = '" + serial + "'");
    QVERIFY(last.next());
    QCOMPARE(last.value(0).toString(), QStringLiteral("1.03.4501"));
    QCOMPARE(last.value(1).toString(), host + "/station-b");
    // A write not confirmed is neither a failure nor a good write; confirmed later, it is no
    // longer waiting.
    QSqlQuery unconfirmed = ask(questions[3]);
    QStringList waiting;
    while (unconfirmed.next())
        waiting << unconfirmed.value("station").toString() + ' '
                + unconfirmed.value("serial").toString();
    QCOMPARE(waiting, QStringList { host + "/station-a TCT-5" });
}

QTEST_GUILESS_MAIN(tst_Record)
#include "tst_record.moc"
