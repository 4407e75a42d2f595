#include "journal.h"
#include "machineid.h"
#include "pgserver.h"
#include "recorddatabase.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The programmer (its demo build, a process of its own) closing while the record's table is
// locked by another session and a line of its journal waits to be sent: the window's end is the
// program's end, whatever the server does.
class tst_RecordProgram : public QObject {
    Q_OBJECT
private slots:
    void programEndsWhileTheServerHoldsItsSend();
};

void tst_RecordProgram::programEndsWhileTheServerHoldsItsSend()
{
    PgServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    {
        RecordDatabase schema(server.url());
        QVERIFY2(schema.open(RecordDatabase::Access::Write, &error), qPrintable(error));
    }
    QSqlDatabase locker = QSqlDatabase::addDatabase("QPSQL", "locker");
    locker.setConnectOptions(server.url());
    QVERIFY2(locker.open(), qPrintable(locker.lastError().text()));
    QVERIFY(locker.transaction());
    const auto unlock = qScopeGuard([&] { locker.rollback(); });
    QSqlQuery query(locker);
    QVERIFY(query.exec("LOCK TABLE operations IN ACCESS EXCLUSIVE MODE"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* folder : { "tmp", "runtime", "data" })
        QVERIFY(QDir(dir.path()).mkpath(folder));
    QFile::setPermissions(
        dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFile::copy(DEMO_PROGRAM, dir.filePath("tarsvind-demo")));
    QVERIFY(QFile::setPermissions(
        dir.filePath("tarsvind-demo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A line of this machine's journal that waits to be sent.
    const QString tag = QString::fromLatin1(
        QCryptographicHash::hash("program-station", QCryptographicHash::Sha256).toHex().left(8));
    JournalEntry line;
    line.time = QDateTime::currentDateTime();
    line.operation = JournalEntry::Operation::Info;
    line.serial = QStringLiteral("TCT-1");
    line.succeeded = true;
    QVERIFY(Journal(dir.filePath("data/journal-" + tag + ".jsonl")).append(line));

    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", dir.filePath("tmp"));
    environment.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TARSVIND_DATA_DIR", dir.filePath("data"));
    environment.insert("TARSVIND_MACHINE_ID", "program-station");
    environment.insert("TARSVIND_RECORD_URL", server.url());
    environment.insert("TARSVIND_LANG", "ru");
    demo.setProcessEnvironment(environment);
    demo.start(dir.filePath("tarsvind-demo"), {});
    QVERIFY(demo.waitForStarted());
    const auto stop = qScopeGuard([&] {
        if (demo.state() != QProcess::NotRunning) {
            demo.kill();
            demo.waitForFinished();
        }
    });
    // The programmer's sender waits on the lock: its INSERT is the session that is not granted.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QSqlQuery waiting(locker);
            return waiting.exec("SELECT count(*) FROM pg_locks WHERE NOT granted") && waiting.next()
                && waiting.value(0).toInt() > 0;
        }(),
        120000);
    // Closed as a desktop session closes it; the table stays locked until it has ended.
    QCOMPARE(::kill(pid_t(demo.processId()), SIGTERM), 0);
    QVERIFY(demo.waitForFinished(120000));
    QCOMPARE(demo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(demo.exitCode(), 0);
    QSqlQuery stored(locker);
    QVERIFY(stored.exec("SELECT count(*) FROM operations") && stored.next());
    QCOMPARE(stored.value(0).toInt(), 0);
}

QTEST_GUILESS_MAIN(tst_RecordProgram)
#include "tst_recordprogram.moc"
