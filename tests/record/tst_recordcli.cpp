#include "clirun.h"
#include "journalentry.h"
#include "pgserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

// The command line with a record set, run as a process as a bench runs it, against a real
// PostgreSQL: stations writing at once, a server that goes away in the middle of a job, one that
// refuses the login.
class tst_RecordCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void twoStationsWritingAtOnce();
    void serverStoppedInTheMiddleOfAJob();
    void refusedLoginSaidOncePerRun();

private:
    QProcessEnvironment station(const QString& folder, const QString& machine,
        const QString& scenario = QStringLiteral("one"),
        const QString& user = QStringLiteral("tarsvind")) const;
    // Every line of the journals in the folders is in the table once, and nothing else is.
    void everyLineStoredOnce(const QStringList& folders);
    QSqlQuery ask(const QString& sql);

    PgServer server;
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

QStringList journalLineIds(const QString& folder)
{
    QStringList ids;
    for (const QString& name : QDir(folder + "/data").entryList({ "journal-*.jsonl" })) {
        QFile file(folder + "/data/" + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            if (const auto entry = JournalEntry::fromJson(file.readLine().trimmed()))
                ids << entry->lineId;
        }
    }
    return ids;
}

QString machineTag(const QString& id)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

int recordLines(const CliRun& run)
{
    return run.errText().count(QStringLiteral("Запись в базу данных не удалась"));
}

} // namespace

void tst_RecordCli::initTestCase()
{
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QSqlDatabase::addDatabase("QPSQL", "check")
        .setConnectOptions(server.url() + " options='-c client_min_messages=warning'");
}

void tst_RecordCli::init()
{
    QString error;
    if (!server.running())
        QVERIFY2(server.start(&error), qPrintable(error));
    QSqlDatabase check = QSqlDatabase::database("check", false);
    check.close();
    QVERIFY2(check.open(), qPrintable(check.lastError().text()));
    ask("DROP VIEW IF EXISTS last_firmware");
    ask("DROP TABLE IF EXISTS operations, schema_version");
    dir = std::make_unique<QTemporaryDir>();
}

QSqlQuery tst_RecordCli::ask(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database("check"));
    if (!query.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

QProcessEnvironment tst_RecordCli::station(const QString& folder, const QString& machine,
    const QString& scenario, const QString& user) const
{
    QDir().mkpath(folder);
    QProcessEnvironment environment = CliRun::environment(scenario, folder);
    environment.insert("TARSVIND_RECORD_URL", server.url(user));
    environment.insert("TARSVIND_CLI_SIM_MACHINE_ID", machine);
    environment.insert("TARSVIND_CLI_SIM_FIRMWARE", folder + "/fw.bin");
    return environment;
}

void tst_RecordCli::everyLineStoredOnce(const QStringList& folders)
{
    QStringList ids;
    for (const QString& folder : folders)
        ids += journalLineIds(folder);
    QVERIFY(!ids.isEmpty());
    QVERIFY(!ids.contains(QString()));
    QSqlQuery stored = ask("SELECT id FROM operations");
    QStringList storedIds;
    while (stored.next())
        storedIds << stored.value(0).toString();
    QCOMPARE(storedIds.size(), ids.size());
    QCOMPARE(
        QSet<QString>(storedIds.begin(), storedIds.end()), QSet<QString>(ids.begin(), ids.end()));
}

void tst_RecordCli::twoStationsWritingAtOnce()
{
    const QStringList folders { dir->filePath("a"), dir->filePath("b") };
    const QStringList machines { "station-a", "station-b" };
    QList<CliRun> runs(2);
    std::vector<std::thread> benches;
    for (int k = 0; k < 2; ++k)
        benches.emplace_back([&, k] {
            runs[k] = CliRun::runIn({ "flash", folders[k] + "/fw.bin", "--yes" },
                station(folders[k], machines[k]), folders[k]);
        });
    for (std::thread& bench : benches)
        bench.join();
    for (const CliRun& run : runs) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
        QCOMPARE(recordLines(run), 0);
    }
    everyLineStoredOnce(folders);
    QSqlQuery stations = ask("SELECT count(DISTINCT station) FROM operations"
                             " WHERE operation = 'firmware-write' AND result = 'ok'");
    QVERIFY(stations.next());
    QCOMPARE(stations.value(0).toInt(), 2);

    // A third bench, its own folder empty, reads both stations' work from the record.
    const QString other = dir->filePath("c");
    const QString serial = QStringLiteral("TCT-2026-000000000001");
    const CliRun history = CliRun::runIn({ "history", "--record", "--serial", serial, "--json" },
        station(other, "station-c"), other);
    QVERIFY2(history.exitCode == 0, qPrintable(history.errText()));
    QStringList written;
    for (const QJsonValue& entry : history.json().value("entries").toArray()) {
        const QJsonObject object = entry.toObject();
        QCOMPARE(object.value("serial").toString(), serial);
        if (object.value("operation") == "firmware-write")
            written << object.value("station").toString().section('/', 1) + ' '
                    + object.value("result").toString();
    }
    // The two wrote at once: either may have begun first.
    written.sort();
    QCOMPARE(written, QStringList({ "station-a ok", "station-b ok" }));
    const CliRun local = CliRun::runIn(
        { "history", "--serial", serial, "--json" }, station(folders[0], "station-a"), folders[0]);
    const QJsonObject ownEntry = local.json().value("entries").toArray().first().toObject();
    QJsonObject recordEntry = history.json().value("entries").toArray().first().toObject();
    recordEntry.remove("station");
    QCOMPARE(recordEntry.keys(), ownEntry.keys());

    // The report needs the module's page: station a reads it, and the record has it at once.
    const CliRun settings
        = CliRun::runIn({ "settings" }, station(folders[0], "station-a"), folders[0]);
    QVERIFY2(settings.exitCode == 0, qPrintable(settings.errText()));
    const CliRun report = CliRun::runIn(
        { "report", "--serial", serial, "--record", "--json" }, station(other, "station-c"), other);
    QVERIFY2(report.exitCode == 0, qPrintable(report.errText()));
    QCOMPARE(report.json().value("serial").toString(), serial);
    // The module's last state is station a's read: the report of a's own journal says the same.
    const CliRun own = CliRun::runIn(
        { "report", "--serial", serial, "--json" }, station(folders[0], "station-a"), folders[0]);
    QVERIFY2(own.exitCode == 0, qPrintable(own.errText()));
    for (const char* key : { "identifier", "firmware", "car", "changed" })
        QCOMPARE(report.json().value(key), own.json().value(key));
    const CliRun fromJournal = CliRun::runIn(
        { "report", "--serial", serial, "--json" }, station(other, "station-c"), other);
    QCOMPARE(fromJournal.exitCode, 2);
}

void tst_RecordCli::serverStoppedInTheMiddleOfAJob()
{
    const QString folder = dir->filePath("bench");
    const QProcessEnvironment environment = station(folder, "station-a", "each=3,paced");
    QProcess job;
    job.setProcessEnvironment(environment);
    job.setWorkingDirectory(folder);
    job.start(CLI_PROGRAM, { "flash", folder + "/fw.bin", "--yes", "--each" });
    QVERIFY(job.waitForStarted());
    // Stopped once the first module is written: the two others come while it is down.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile journal(folder + "/data/journal-" + machineTag("station-a") + ".jsonl");
            if (!journal.open(QIODevice::ReadOnly))
                return false;
            while (!journal.atEnd()) {
                const auto line = JournalEntry::fromJson(journal.readLine().trimmed());
                if (line && line->operation == JournalEntry::Operation::FirmwareWrite
                    && line->stage == JournalEntry::Stage::Ended && line->succeeded)
                    return true;
            }
            return false;
        }(),
        120000);
    QString error;
    QVERIFY2(server.stop(&error), qPrintable(error));
    QVERIFY(job.waitForFinished(180000));
    const QString err = QString::fromUtf8(job.readAllStandardError());
    QCOMPARE(job.exitCode(), 0);
    QCOMPARE(err.count(QStringLiteral("Запись в базу данных не удалась")), 1);
    // The record's own commands run on a bench with nothing plugged in: the job's scenario would
    // plug a module and wait for a command that never comes to talk to it.
    const QProcessEnvironment desk = station(folder, "station-a", "none");
    const CliRun status = CliRun::runIn({ "record", "status", "--json" }, desk, folder);
    QCOMPARE(status.exitCode, 8);
    QVERIFY(status.json().value("waiting").toInt() > 0);

    QVERIFY2(server.start(&error), qPrintable(error));
    QSqlDatabase check = QSqlDatabase::database("check", false);
    check.close();
    QVERIFY(check.open());
    const CliRun sync = CliRun::runIn({ "record", "sync", "--json" }, desk, folder);
    QVERIFY2(sync.exitCode == 0, qPrintable(sync.errText()));
    QVERIFY(sync.json().value("sent").toInt() > 0);
    QCOMPARE(sync.json().value("waiting").toInt(), 0);
    everyLineStoredOnce({ folder });
    QSqlQuery written = ask("SELECT count(*) FROM operations WHERE operation = 'firmware-write'"
                            " AND result = 'ok'");
    QVERIFY(written.next());
    QCOMPARE(written.value(0).toInt(), 3);
    const CliRun after = CliRun::runIn({ "record", "status", "--json" }, desk, folder);
    QCOMPARE(after.exitCode, 0);
    QCOMPARE(after.json().value("waiting").toInt(), 0);
    QVERIFY(after.json().value("lastSent").isString());
}

void tst_RecordCli::refusedLoginSaidOncePerRun()
{
    const QString folder = dir->filePath("bench");
    const QProcessEnvironment refused = station(folder, "station-a", "one", "nobody_here");
    for (int run = 0; run < 2; ++run) {
        const CliRun flash
            = CliRun::runIn({ "flash", folder + "/fw.bin", "--yes" }, refused, folder);
        QVERIFY2(flash.exitCode == 0, qPrintable(flash.errText()));
        QCOMPARE(recordLines(flash), 1);
        QVERIFY2(flash.errText().contains("nobody_here"), qPrintable(flash.errText()));
    }
    const CliRun status = CliRun::runIn({ "record", "status", "--json" }, refused, folder);
    QCOMPARE(status.exitCode, 8);
    QCOMPARE(status.json().value("connected").toBool(true), false);
    QVERIFY(status.json().value("waiting").toInt() > 0);
    const CliRun sync = CliRun::runIn({ "record", "sync", "--json" }, refused, folder);
    QCOMPARE(sync.exitCode, 8);
    QCOMPARE(sync.error().value("kind").toString(), QStringLiteral("record-unavailable"));

    QProcessEnvironment unset = refused;
    unset.remove("TARSVIND_RECORD_URL");
    unset.insert("XDG_CONFIG_HOME", folder + "/config");
    const CliRun none = CliRun::runIn({ "record", "status", "--json" }, unset, folder);
    QCOMPARE(none.exitCode, 2);
    QCOMPARE(none.error().value("kind").toString(), QStringLiteral("no-record"));
}

QTEST_GUILESS_MAIN(tst_RecordCli)
#include "tst_recordcli.moc"
