/*
 * Runs the command-line program as a child process against a live PostgreSQL held by PgServer, and
 * checks how it sends journal lines to the shared record table and reads them back. Before each
 * test, init restarts the server if needed, reopens the separate "check" connection, drops the
 * program's tables and makes a fresh temporary folder. station builds each run's environment from
 * a folder, a simulated machine, a scenario and the login user. Tests run flash, history, report,
 * settings and record status/sync, then compare exit codes, stderr phrases and JSON output, and
 * cross-check the operations table against the line ids read from the journal files. Some tests
 * stop the server, freeze it with SIGSTOP or lock the table mid-job, and put it back before the
 * next test's init.
 */
#include "clirun.h"
#include "filename.h"
#include "journal.h"
#include "journalentry.h"
#include "pgserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The command line with a record set, run as a process as a bench runs it, against a real
// PostgreSQL: stations writing at once, a server that goes away in the middle of a job, one that
// refuses the login.
class tst_RecordCli : public QObject {
    Q_OBJECT
private slots:
    // Starts the server once and registers the "check" connection without opening it; init opens
    // it before every test.
    void initTestCase();
    // Runs before every test, so each test begins with a running server, no tables and an empty
    // folder.
    void init();

    void twoStationsWritingAtOnce();
    void serverStoppedInTheMiddleOfAJob();
    void refusedLoginSaidOncePerRun();
    void hungServerDoesNotHoldTheCommand_data();
    void hungServerDoesNotHoldTheCommand();
    void serverDownIsSaidWithNothingWaiting();
    void passwordRefusedAndNeverPrinted_data();
    void passwordRefusedAndNeverPrinted();
    void countsSayWhatTheyCount();
    void nonUtf8NameShownAsHistoryShowsIt();
    void twoAccountsShareAStickyFolder();
    void readOnlyRoleReads();

private:
    QProcessEnvironment station(const QString& folder, const QString& machine,
        const QString& scenario = QStringLiteral("one"),
        const QString& user = QStringLiteral("tarsvind")) const;
    // Every line of the journals in the folders is in the table once, and nothing else is.
    void everyLineStoredOnce(const QStringList& folders);
    QSqlQuery ask(const QString& sql);

    // One server for the whole run; tests stop it or signal its processes, and init restarts it.
    PgServer server;
    // Replaced in init, which deletes the previous test's folders with the old QTemporaryDir.
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

// Collects the lineId of every parseable line in every journal-*.jsonl file of folder/data;
// unreadable files and unparseable lines are skipped, so a missing folder gives an empty list.
// Duplicates are kept, which lets everyLineStoredOnce compare counts as well as sets.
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

// The first 8 hex characters (4 bytes) of SHA-256 over the UTF-8 id; tests rebuild journal file
// names (journal-<tag>.jsonl) and expected station names from it.
QString machineTag(const QString& id)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

// Whether the journal in `folder` of `machine` has a firmware write that ended well.
bool firmwareWritten(const QString& folder, const QString& machine)
{
    // Only the machine's own journal file is read; if it does not exist the result is false, so a
    // QTRY poll keeps waiting.
    QFile journal(folder + "/data/journal-" + machineTag(machine) + ".jsonl");
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    while (!journal.atEnd()) {
        const auto line = JournalEntry::fromJson(journal.readLine().trimmed());
        // One line that is a FirmwareWrite, at stage Ended and succeeded is enough; begun or
        // failed writes don't count.
        if (line && line->operation == JournalEntry::Operation::FirmwareWrite
            && line->stage == JournalEntry::Stage::Ended && line->succeeded)
            return true;
    }
    return false;
}

// Counts how often the record-write failure phrase appears on stderr: 0 means every send went
// through, 1 that a run said its failure exactly once.
int recordLines(const CliRun& run)
{
    return run.errText().count(QStringLiteral("Запись в базу данных не удалась"));
}

} // namespace

void tst_RecordCli::initTestCase()
{
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // server.url() with no user serves as the connect string; client_min_messages=warning keeps
    // notices, such as those from DROP ... IF EXISTS, out of the log.
    QSqlDatabase::addDatabase("QPSQL", "check")
        .setConnectOptions(server.url() + " options='-c client_min_messages=warning'");
}

void tst_RecordCli::init()
{
    QString error;
    if (!server.running())
        QVERIFY2(server.start(&error), qPrintable(error));
    // false keeps the lookup from opening it; closing and reopening gives a new session, since a
    // stopped server leaves the old one dead.
    QSqlDatabase check = QSqlDatabase::database("check", false);
    check.close();
    QVERIFY2(check.open(), qPrintable(check.lastError().text()));
    // The program's tables are dropped, so each test starts with the record empty and the program
    // has to create its schema itself.
    ask("DROP TABLE IF EXISTS operations, schema_version CASCADE");
    dir = std::make_unique<QTemporaryDir>();
}

// A failing statement is only warned about; callers check the returned query themselves with
// next() or isActive().
QSqlQuery tst_RecordCli::ask(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database("check"));
    if (!query.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

// Makes the folder, then points the program at the server as user, at the simulated machine id and
// at fw.bin inside the folder; users other than the default, such as nobody_here, test refused or
// limited logins.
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

// Needs both equal sizes and equal sets: with journal ids {x, y}, a table holding {x, y, y} has
// the same set but 3 rows against 2, and a table holding {x, x} differs as a set.
void tst_RecordCli::everyLineStoredOnce(const QStringList& folders)
{
    QStringList ids;
    for (const QString& folder : folders)
        ids += journalLineIds(folder);
    // An empty list, or lines without ids, would let an empty table match an empty journal.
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
    // Each thread writes only its own slot of runs and only reads folders and machines, so
    // capturing them by reference is enough; k is copied because the loop moves on.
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
    // Both writes must be stored as ok and attributed to two different stations.
    QSqlQuery stations = ask("SELECT count(DISTINCT station) FROM operations"
                             " WHERE operation = 'firmware-write' AND result = 'ok'");
    QVERIFY(stations.next());
    QCOMPARE(stations.value(0).toInt(), 2);

    // A third bench, its own folder empty, reads both stations' work from the record.
    const QString other = dir->filePath("c");
    // The serial the simulated module is expected to carry, in every run below.
    const QString serial = QStringLiteral("TCT-2026-000000000001");
    const CliRun history = CliRun::runIn({ "history", "--record", "--serial", serial, "--json" },
        station(other, "station-c"), other);
    QVERIFY2(history.exitCode == 0, qPrintable(history.errText()));
    QStringList written;
    // Stations are named by their machine's tag, never by the machine id itself.
    QVERIFY(!history.outText().contains("station-a"));
    for (const QJsonValue& entry : history.json().value("entries").toArray()) {
        const QJsonObject object = entry.toObject();
        QCOMPARE(object.value("serial").toString(), serial);
        if (object.value("operation") == "firmware-write")
            written << object.value("station").toString().section('/', 1) + ' '
                    + object.value("result").toString();
    }
    // The two wrote at once: either may have begun first.
    written.sort();
    QStringList expected { machineTag("station-a") + " ok", machineTag("station-b") + " ok" };
    expected.sort();
    QCOMPARE(written, expected);
    // A's local history and the record's first entry, with station dropped, must have the same
    // keys: the record adds station and nothing else to a journal entry.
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
    // These four fields of the record's report must match those of a's own-journal report.
    for (const char* key : { "identifier", "firmware", "car", "changed" })
        QCOMPARE(report.json().value(key), own.json().value(key));
    // Station c's own journal is empty, so a report without --record must fail, with exit code 2.
    const CliRun fromJournal = CliRun::runIn(
        { "report", "--serial", serial, "--json" }, station(other, "station-c"), other);
    QCOMPARE(fromJournal.exitCode, 2);
}

void tst_RecordCli::serverStoppedInTheMiddleOfAJob()
{
    const QString folder = dir->filePath("bench");
    // The scenario flashes three modules one after another, paced, so the server can be stopped
    // between them.
    const QProcessEnvironment environment = station(folder, "station-a", "each=3,paced");
    QProcess job;
    job.setProcessEnvironment(environment);
    job.setWorkingDirectory(folder);
    // A QProcess rather than CliRun, so the test can stop the server while the job is still
    // running.
    job.start(CLI_PROGRAM, { "flash", folder + "/fw.bin", "--yes", "--each" });
    QVERIFY(job.waitForStarted());
    // Stopped once the first module is written: the two others come while it is down.
    QTRY_VERIFY_WITH_TIMEOUT(firmwareWritten(folder, "station-a"), 120000);
    QString error;
    QVERIFY2(server.stop(&error), qPrintable(error));
    // The lost server must not fail the job, and its failure is said once although two more
    // modules come while it is down.
    QVERIFY(job.waitForFinished(180000));
    const QString err = QString::fromUtf8(job.readAllStandardError());
    QCOMPARE(job.exitCode(), 0);
    QCOMPARE(err.count(QStringLiteral("Запись в базу данных не удалась")), 1);
    // The record's own commands run on a bench with nothing plugged in: the job's scenario would
    // plug a module and wait for a command that never comes to talk to it.
    const QProcessEnvironment desk = station(folder, "station-a", "none");
    const CliRun status = CliRun::runIn({ "record", "status", "--json" }, desk, folder);
    // Exit code 8 with lines waiting is how status reports an unreachable record.
    QCOMPARE(status.exitCode, 8);
    QVERIFY(status.json().value("waiting").toInt() > 0);

    // The server is back, but the "check" session died with it, so it is reopened before the table
    // is queried.
    QVERIFY2(server.start(&error), qPrintable(error));
    QSqlDatabase check = QSqlDatabase::database("check", false);
    check.close();
    QVERIFY(check.open());
    const CliRun sync = CliRun::runIn({ "record", "sync", "--json" }, desk, folder);
    QVERIFY2(sync.exitCode == 0, qPrintable(sync.errText()));
    QVERIFY(sync.json().value("stored").toInt() > 0);
    QCOMPARE(sync.json().value("waiting").toInt(), 0);
    everyLineStoredOnce({ folder });
    QSqlQuery written = ask("SELECT count(*) FROM operations WHERE operation = 'firmware-write'"
                            " AND result = 'ok'");
    QVERIFY(written.next());
    // All three writes are stored, including the two made while the server was down.
    QCOMPARE(written.value(0).toInt(), 3);
    const CliRun after = CliRun::runIn({ "record", "status", "--json" }, desk, folder);
    QCOMPARE(after.exitCode, 0);
    QCOMPARE(after.json().value("waiting").toInt(), 0);
    QVERIFY(after.json().value("lastSent").isString());
}

void tst_RecordCli::refusedLoginSaidOncePerRun()
{
    const QString folder = dir->filePath("bench");
    // A user the server refuses; each flash still exits 0, says the failure once and names the
    // user.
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
    // toBool(true) defaults to true, so a missing "connected" key fails the comparison as well.
    QCOMPARE(status.json().value("connected").toBool(true), false);
    QVERIFY(status.json().value("waiting").toInt() > 0);
    const CliRun sync = CliRun::runIn({ "record", "sync", "--json" }, refused, folder);
    QCOMPARE(sync.exitCode, 8);
    QCOMPARE(sync.error().value("kind").toString(), QStringLiteral("record-unavailable"));

    // Without the URL in the environment, and with the config lookup pointed into the bench
    // folder, no record is configured: exit code 2, kind "no-record".
    QProcessEnvironment unset = refused;
    unset.remove("TARSVIND_RECORD_URL");
    unset.insert("XDG_CONFIG_HOME", folder + "/config");
    const CliRun none = CliRun::runIn({ "record", "status", "--json" }, unset, folder);
    QCOMPARE(none.exitCode, 2);
    QCOMPARE(none.error().value("kind").toString(), QStringLiteral("no-record"));
}

// A server that hangs, its processes stopped or a table locked by another session, holds no
// command past its end: the command ends while the server still hangs, at once on SIGTERM, and
// its lines are sent once the server answers again.
void tst_RecordCli::hungServerDoesNotHoldTheCommand_data()
{
    // stopped freezes the server's processes with SIGSTOP; otherwise "check" holds a lock on the
    // table.
    QTest::addColumn<bool>("stopped"); // else locked
    QTest::addColumn<bool>("terminated");
    QTest::newRow("processes stopped") << true << false;
    QTest::newRow("processes stopped, SIGTERM") << true << true;
    QTest::newRow("table locked") << false << false;
    QTest::newRow("table locked, SIGTERM") << false << true;
}

void tst_RecordCli::hungServerDoesNotHoldTheCommand()
{
    QFETCH(bool, stopped);
    QFETCH(bool, terminated);
    const QString folder = dir->filePath("bench");
    const QProcessEnvironment desk = station(folder, "station-a", "none");
    // A sync with nothing plugged creates the table that init dropped; LOCK TABLE below needs it
    // to exist.
    const CliRun made = CliRun::runIn({ "record", "sync" }, desk, folder);
    QVERIFY2(made.exitCode == 0, qPrintable(made.errText()));
    QSqlDatabase check = QSqlDatabase::database("check");
    if (!stopped) {
        // The lock lasts until the transaction is rolled back; ACCESS EXCLUSIVE blocks every other
        // session's reads and writes on the table.
        QVERIFY(check.transaction());
        QVERIFY(ask("LOCK TABLE operations IN ACCESS EXCLUSIVE MODE").isActive());
    }
    QProcess flash;
    flash.setProcessEnvironment(station(folder, "station-a", "one,paced"));
    flash.setWorkingDirectory(folder);
    flash.start(CLI_PROGRAM, { "flash", folder + "/fw.bin", "--yes" });
    QVERIFY(flash.waitForStarted());
    bool hung = false;
    // If a QVERIFY returns early, the guard wakes the server and releases the lock, so later tests
    // don't meet a frozen server; hung is set only once SIGSTOP went through.
    const auto resume = qScopeGuard([&] {
        if (hung)
            server.signalAll(SIGCONT);
        if (!stopped)
            QSqlDatabase::database("check").rollback();
    });
    if (stopped) {
        // Stopped once the sender has stored a line: it is connected and in the middle of its
        // work when the server stops answering.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QSqlQuery rows = ask("SELECT count(*) FROM operations");
                return rows.next() && rows.value(0).toInt() > 0;
            }(),
            120000);
        QVERIFY(server.signalAll(SIGSTOP));
        hung = true;
    }
    if (terminated) {
        // Once the module is written: the command ends at once, the write told as done.
        QTRY_VERIFY_WITH_TIMEOUT(firmwareWritten(folder, "station-a"), 120000);
        // SIGTERM is sent only once the write has ended, so the command must still report the
        // firmware as written.
        QCOMPARE(::kill(pid_t(flash.processId()), SIGTERM), 0);
    }
    // The server still hangs while the command ends.
    QVERIFY(flash.waitForFinished(120000));
    QCOMPARE(flash.exitStatus(), QProcess::NormalExit);
    // A signal before the result is said ends the command with its status once the write is
    // told; one after it leaves the command's own.
    QVERIFY2(flash.exitCode() == 0 || (terminated && flash.exitCode() == 143),
        qPrintable(QString::number(flash.exitCode())));
    QVERIFY(QString::fromUtf8(flash.readAllStandardOutput())
                .contains(QStringLiteral("Прошивка записана")));
    // The server is woken and the lock released before the sync, which would hang otherwise; hung
    // is cleared so the guard does not send SIGCONT twice.
    if (hung)
        QVERIFY(server.signalAll(SIGCONT));
    hung = false;
    if (!stopped)
        QVERIFY(check.rollback());
    const CliRun sync = CliRun::runIn({ "record", "sync", "--json" }, desk, folder);
    QVERIFY2(sync.exitCode == 0, qPrintable(sync.errText()));
    QCOMPARE(sync.json().value("waiting").toInt(), 0);
    everyLineStoredOnce({ folder });
}

// The server down is status 8 also when nothing waits to be sent, said on stderr, and with
// --json as the error object every command has.
void tst_RecordCli::serverDownIsSaidWithNothingWaiting()
{
    // The folder is new, so nothing waits to be sent when the server is stopped.
    const QString folder = dir->filePath("bench");
    const QProcessEnvironment desk = station(folder, "station-a", "none");
    QString error;
    QVERIFY2(server.stop(&error), qPrintable(error));
    for (const QString& action : QStringList { "sync", "status" }) {
        const CliRun run = CliRun::runIn({ "record", action, "--json" }, desk, folder);
        QCOMPARE(run.exitCode, 8);
        QVERIFY2(!run.errText().isEmpty(), qPrintable(action));
        // With --json, the failure comes as the error object with exit, kind and message.
        const QJsonObject failure = run.error();
        QCOMPARE(failure.value("exit").toInt(), 8);
        QCOMPARE(failure.value("kind").toString(), QStringLiteral("record-unavailable"));
        QVERIFY(!failure.value("message").toString().isEmpty());
        // Without --json, stderr must still carry the record-unavailable phrase.
        const CliRun plain = CliRun::runIn({ "record", action }, desk, folder);
        QCOMPARE(plain.exitCode, 8);
        QVERIFY(plain.errText().contains(QStringLiteral("База данных журнала недоступна")));
    }
    const CliRun status = CliRun::runIn({ "record", "status", "--json" }, desk, folder);
    // Even with the server down, status reports connected false and zero waiting.
    QCOMPARE(status.json().value("connected").toBool(true), false);
    QCOMPARE(status.json().value("waiting").toInt(), 0);
}

void tst_RecordCli::passwordRefusedAndNeverPrinted_data()
{
    // Each row spells the password s3cr3t a different way; every one must be refused.
    QTest::addColumn<QString>("url"); // "%1": the server's socket folder
    QTest::newRow("user info") << "postgresql://tarsvind:s3cr3t@/postgres?host=%1";
    QTest::newRow("query key") << "postgresql://tarsvind@/postgres?host=%1&password=s3cr3t";
    // %3D and %20 are '=' and ' ' percent-encoded, which puts a password keyword inside another
    // query value.
    QTest::newRow("percent-encoded key")
        << "postgresql://tarsvind@/postgres?host=%1&sslmode%3Ddisable%20password=s3cr3t";
    QTest::newRow("keyword") << "host=%1 dbname=postgres user=tarsvind password=s3cr3t";
    QTest::newRow("inside another value")
        << "host=%1 dbname=postgres user=tarsvind application_name='a password=s3cr3t'";
}

void tst_RecordCli::passwordRefusedAndNeverPrinted()
{
    QFETCH(QString, url);
    const QString folder = dir->filePath("bench");
    QProcessEnvironment environment = station(folder, "station-a", "one");
    // %1 becomes the server's socket folder.
    environment.insert("TARSVIND_RECORD_URL", url.arg(server.folder()));
    const CliRun flash
        = CliRun::runIn({ "flash", folder + "/fw.bin", "--yes" }, environment, folder);
    QVERIFY2(flash.exitCode == 0, qPrintable(flash.errText()));
    QCOMPARE(recordLines(flash), 1);
    // Nothing is plugged for the record commands below.
    environment.insert("TARSVIND_CLI_SIM", "none");
    for (const QStringList& arguments : { QStringList { "record", "status", "--json" },
             QStringList { "record", "status" }, QStringList { "record", "sync", "--json" },
             QStringList { "history", "--record", "--json" } }) {
        const CliRun run = CliRun::runIn(arguments, environment, folder);
        // Each command refuses with exit code 2 and mentions .pgpass, and neither output shows the
        // password.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errText().contains(".pgpass"), qPrintable(run.errText()));
        QVERIFY2(!run.outText().contains("s3cr3t") && !run.errText().contains("s3cr3t"),
            qPrintable(run.outText() + run.errText()));
    }
    QVERIFY(!flash.outText().contains("s3cr3t") && !flash.errText().contains("s3cr3t"));
    // No operations table exists, so no run got as far as creating the schema.
    QSqlQuery rows = ask("SELECT count(*) FROM pg_tables WHERE tablename = 'operations'");
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), 0);
}

// `record sync` counts what it stored now apart from what the record held already.
void tst_RecordCli::countsSayWhatTheyCount()
{
    const QString folder = dir->filePath("bench");
    const CliRun flash = CliRun::runIn(
        { "flash", folder + "/fw.bin", "--yes" }, station(folder, "station-a"), folder);
    QVERIFY2(flash.exitCode == 0, qPrintable(flash.errText()));
    const QProcessEnvironment desk = station(folder, "station-a", "none");
    // Whatever the command's last send got to, sync stores the rest: together, every line.
    const CliRun first = CliRun::runIn({ "record", "sync", "--json" }, desk, folder);
    QVERIFY2(first.exitCode == 0, qPrintable(first.errText()));
    // After one sync, the table holds exactly as many rows as the journal has lines.
    const int lines = journalLineIds(folder).size();
    QVERIFY(lines > 0);
    QSqlQuery rows = ask("SELECT count(*) FROM operations");
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), lines);
    const CliRun status = CliRun::runIn({ "record", "status", "--json" }, desk, folder);
    QCOMPARE(status.exitCode, 0);
    // sent and rows both match the journal's line count.
    QCOMPARE(status.json().value("sent").toInt(), lines);
    QCOMPARE(status.json().value("rows").toInt(), lines);
    // The position lost: every line is sent again, and none is stored again.
    for (const QString& name : QDir(folder + "/data").entryList({ "record-outbox-*" }))
        QVERIFY(QFile::remove(folder + "/data/" + name));
    const CliRun again = CliRun::runIn({ "record", "sync", "--json" }, desk, folder);
    QVERIFY2(again.exitCode == 0, qPrintable(again.errText()));
    // Every line is sent again and counted as already stored; none is added.
    QCOMPARE(again.json().value("stored").toInt(), 0);
    QCOMPARE(again.json().value("already").toInt(), lines);
    QCOMPARE(again.json().value("waiting").toInt(), 0);
    // With --json, stdout is either empty or a JSON object.
    QVERIFY2(again.outText().isEmpty() || again.outText().startsWith('{'), "");
    const CliRun said = CliRun::runIn({ "record", "sync" }, desk, folder);
    // Without --json, the same sync must say it stored zero new lines.
    QVERIFY2(said.outText().contains(QStringLiteral("0 новых")), qPrintable(said.outText()));
}

// A file name with bytes that are no UTF-8, then plain lines: all stored, the name shown by
// `history --record` as `history` shows it.
void tst_RecordCli::nonUtf8NameShownAsHistoryShowsIt()
{
    const QString folder = dir->filePath("bench");
    const QProcessEnvironment desk = station(folder, "station-a", "none");
    const QString journalPath = folder + "/data/journal-" + machineTag("station-a") + ".jsonl";
    QVERIFY(QDir().mkpath(folder + "/data"));
    JournalEntry odd;
    odd.time = QDateTime::currentDateTime();
    odd.operation = JournalEntry::Operation::FirmwareWrite;
    odd.serial = QStringLiteral("TCT-7");
    odd.id = Journal::newId();
    odd.succeeded = true;
    // A raw 0xFF byte in the native name, which is not valid UTF-8.
    odd.firmwareFile = FileName::fromNative("fw-\xff.bin");
    // A copy with its own id, one second later, so odd comes first and plain second in the
    // journal.
    JournalEntry plain = odd;
    plain.id = Journal::newId();
    plain.firmwareFile = QStringLiteral("fw-plain.bin");
    plain.time = odd.time.addSecs(1);
    QVERIFY(Journal(journalPath).append(odd));
    QVERIFY(Journal(journalPath).append(plain));
    const CliRun sync = CliRun::runIn({ "record", "sync", "--json" }, desk, folder);
    QVERIFY2(sync.exitCode == 0, qPrintable(sync.errText()));
    QCOMPARE(sync.json().value("stored").toInt(), 2);
    // Neither line is held back as unsendable.
    QCOMPARE(sync.json().value("setAside").toInt(), 0);
    const CliRun local = CliRun::runIn({ "history" }, desk, folder);
    const CliRun record = CliRun::runIn({ "history", "--record" }, desk, folder);
    QCOMPARE(record.exitCode, 0);
    // Both the local history and the record's history show the byte as the escape \xff.
    QVERIFY2(local.outText().contains("fw-\\xff.bin"), qPrintable(local.outText()));
    QVERIFY2(record.outText().contains("fw-\\xff.bin"), qPrintable(record.outText()));
    const CliRun json = CliRun::runIn({ "history", "--record", "--json" }, desk, folder);
    QStringList files;
    for (const QJsonValue& entry : json.json().value("entries").toArray())
        files << entry.toObject().value("firmwareFile").toString();
    // The JSON lists both names in journal order, the odd one escaped the same way.
    QCOMPARE(files, QStringList({ "fw-\\xff.bin", "fw-plain.bin" }));
}

// Two accounts of one machine share a sticky group folder: each keeps its own position, which
// only it replaces, and every line of the machine's journal is stored once.
void tst_RecordCli::twoAccountsShareAStickyFolder()
{
    if (::geteuid() != 0)
        QSKIP("Needs root, to run the command line as two other accounts.");
    const QString folder = dir->filePath("bench");
    const QString data = folder + "/data";
    QVERIFY(QDir().mkpath(data));
    const gid_t group = 4242;
    // 0755 lets the other accounts pass through these folders; the server's folder holds its
    // socket.
    for (const QString& path : { dir->path(), folder, server.folder() })
        QCOMPARE(::chmod(QFile::encodeName(path), 0755), 0);
    QCOMPARE(::chown(QFile::encodeName(data), 0, group), 0);
    // 03770 is setgid, so new files take group 4242, and sticky, so an account can remove or
    // rename only its own files; owner and group get rwx, others nothing.
    QCOMPARE(::chmod(QFile::encodeName(data), 03770), 0);
    const QString journalPath = data + "/journal-" + machineTag("station-a") + ".jsonl";
    // Appends count Info lines with serials TCT-0 upward, then makes the journal readable to both
    // accounts; it stops with false at the first failed append.
    const auto append = [&](int count) {
        for (int k = 0; k < count; ++k) {
            JournalEntry line;
            line.operation = JournalEntry::Operation::Info;
            line.time = QDateTime::currentDateTime();
            line.serial = QStringLiteral("TCT-%1").arg(k);
            if (!Journal(journalPath).append(line))
                return false;
        }
        return ::chmod(QFile::encodeName(journalPath), 0644) == 0;
    };
    // Runs record sync through setpriv as account with group 4242 and no supplementary groups, and
    // returns "stored/already" from its JSON, or "failed".
    const auto syncAs = [&](uint account) {
        QProcess process;
        QProcessEnvironment environment = station(folder, "station-a", "none");
        environment.remove("TARSVIND_CLI_SIM_FIRMWARE"); // root's folder, and not needed here
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.start("setpriv",
            { QString("--reuid=%1").arg(account), QString("--regid=%1").arg(group),
                "--clear-groups", "--", CLI_PROGRAM, "record", "sync", "--json" });
        process.waitForFinished(120000);
        const QJsonObject document
            = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (process.exitCode() != 0)
            qWarning("%s", qPrintable(err));
        return process.exitCode() == 0 ? QString("%1/%2")
                                             .arg(document.value("stored").toInt())
                                             .arg(document.value("already").toInt())
                                       : QString("failed");
    };
    QVERIFY(append(3));
    QCOMPARE(syncAs(4242), QString("3/0"));
    QVERIFY(append(2));
    // The other account starts from the journal's beginning: what the first stored is there.
    QCOMPARE(syncAs(4243), QString("2/3"));
    QVERIFY(append(1));
    QCOMPARE(syncAs(4242), QString("1/2"));
    QCOMPARE(syncAs(4243), QString("0/1"));
    // Each moved past what it sent: nothing is sent again.
    QCOMPARE(syncAs(4243), QString("0/0"));
    QCOMPARE(syncAs(4242), QString("0/0"));
    everyLineStoredOnce({ folder });
    QStringList owners;
    // Each account has left its own outbox, owned by its own id, so exactly one file per account.
    for (const QFileInfo& file : QDir(data).entryInfoList({ "record-outbox-*" }))
        owners << QString::number(file.ownerId());
    owners.sort();
    QCOMPARE(owners, QStringList({ "4242", "4243" }));
}

// A role with SELECT alone reads the record: `record status` says it connected and what the
// record holds, `history --record` shows it; a role that may not even read is said to have
// connected all the same, with the server's reason.
void tst_RecordCli::readOnlyRoleReads()
{
    const QString folder = dir->filePath("bench");
    const CliRun flash = CliRun::runIn(
        { "flash", folder + "/fw.bin", "--yes" }, station(folder, "station-a"), folder);
    QVERIFY2(flash.exitCode == 0, qPrintable(flash.errText()));
    const CliRun sync
        = CliRun::runIn({ "record", "sync" }, station(folder, "station-a", "none"), folder);
    QVERIFY2(sync.exitCode == 0, qPrintable(sync.errText()));
    // Roles belong to the whole server rather than to a table, so leftovers from an earlier run
    // are dropped first.
    ask("DROP ROLE IF EXISTS cli_reader, cli_nobody");
    ask("CREATE ROLE cli_reader LOGIN");
    ask("CREATE ROLE cli_nobody LOGIN");
    // cli_reader may only read both tables; cli_nobody is granted nothing.
    ask("GRANT SELECT ON schema_version, operations TO cli_reader");
    // DROP OWNED BY also revokes the role's grants; without that the role could not be dropped.
    const auto cleanup = qScopeGuard([&] {
        ask("DROP OWNED BY cli_reader");
        ask("DROP ROLE IF EXISTS cli_reader, cli_nobody");
    });
    const QString other = dir->filePath("quality");
    // A different folder and machine, so nothing comes from a local journal: what it shows comes
    // from the record.
    const QProcessEnvironment reader = station(other, "station-q", "none", "cli_reader");
    const CliRun status = CliRun::runIn({ "record", "status", "--json" }, reader, other);
    QVERIFY2(status.exitCode == 0, qPrintable(status.errText()));
    QCOMPARE(status.json().value("connected").toBool(), true);
    QVERIFY(status.json().value("rows").toInt() > 0);
    const CliRun history
        = CliRun::runIn({ "history", "--record", "--last", "1", "--json" }, reader, other);
    QVERIFY2(history.exitCode == 0, qPrintable(history.errText()));
    QCOMPARE(history.json().value("entries").toArray().size(), 1);
    QCOMPARE(history.json().value("entries").toArray().first().toObject().value("operation"),
        QJsonValue("firmware-write"));

    const QProcessEnvironment barred = station(other, "station-q", "none", "cli_nobody");
    const CliRun refused = CliRun::runIn({ "record", "status", "--json" }, barred, other);
    // cli_nobody does log in, so connected is true, yet the server's permission denied makes it
    // exit code 8.
    QCOMPARE(refused.exitCode, 8);
    QCOMPARE(refused.json().value("connected").toBool(), true);
    QVERIFY2(refused.errText().contains("permission denied"), qPrintable(refused.errText()));
    QCOMPARE(refused.error().value("kind").toString(), QStringLiteral("record-unavailable"));
}

// Runs the tests without a GUI application; the .moc include supplies the meta-object code for the
// class declared in this file.
QTEST_GUILESS_MAIN(tst_RecordCli)
#include "tst_recordcli.moc"
