#include "clifoldertest.h"
#include "clirun.h"
#include "modulelock.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// The command line as a script sees it, arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run. Here: list, and the module a
// command chooses on the bus: by path, by serial number, waited for, busy with another program.
class tst_CliModules : public CliFolderTest {
    Q_OBJECT
private slots:
    void init();

    void list_data();
    void list();
    void moduleChoice_data();
    void moduleChoice();
    void waitsForModule();
    void busyModule();
    void chosenBySerial_data();
    void chosenBySerial();
};

void tst_CliModules::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_CliModules::list_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("none") << "none" << QStringList {};
    QTest::newRow("one") << "one" << QStringList { "sim:1" };
    QTest::newRow("two") << "two" << QStringList { "sim:1", "sim:2" };
}

void tst_CliModules::list()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, paths);
    const CliRun run = cli({ "list", "--json" }, scenario);
    // No module is no list: said on stderr, status 3, and the error in the document.
    if (paths.isEmpty()) {
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.error().value("kind").toString(), QStringLiteral("no-module"));
        QVERIFY2(run.errText().contains("Модуль не подключен."), run.err.constData());
        QCOMPARE(cli({ "list" }, scenario).outText(), QString());
        return;
    }
    QCOMPARE(run.exitCode, 0);
    const QJsonArray modules = run.json().value("modules").toArray();
    QStringList listed;
    for (const QJsonValue& module : modules)
        listed << module.toObject().value("path").toString();
    QCOMPARE(listed, paths);
    if (!paths.isEmpty())
        QCOMPARE(modules.first().toObject().value("usbSerial").toString(),
            QStringLiteral("TCT-2026-000000000001"));

    const CliRun text = cli({ "list" }, scenario);
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.outText().count('\n'), paths.size());
    QVERIFY(text.outText().startsWith("sim:1  TCT-2026-000000000001\n"));

    // The serial number a script knows chooses among them.
    const CliRun chosen = cli(
        { "list", "--serial", "TCT-2026-00000000000" + QString::number(paths.size()) }, scenario);
    QCOMPARE(chosen.exitCode, 0);
    QCOMPARE(chosen.outText().count('\n'), 1);
    QVERIFY(chosen.outText().startsWith(paths.last() + "  "));
}

void tst_CliModules::moduleChoice_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no module") << "none" << QStringList { "info" } << "Модуль не подключен.";
    QTest::newRow("two modules without a path")
        << "two" << QStringList { "info", "--json" } << "Подключено несколько модулей (2)";
    QTest::newRow("a path that is not there")
        << "one" << QStringList { "settings", "--path", "sim:7" } << "Модуль sim:7 не подключен.";
    QTest::newRow("waited for in vain")
        << "none" << QStringList { "--wait=1", "info" } << "Модуль не подключен.";
    QTest::newRow("a serial that is not there")
        << "two" << QStringList { "info", "--serial", "TCT-7" }
        << "Модуль с серийным номером TCT-7 не подключен.";
}

void tst_CliModules::moduleChoice()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = cli(arguments, scenario);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.errText().contains(message), run.err.constData());
    if (arguments.contains("--json"))
        QCOMPARE(run.error().value("exit").toInt(), 3);
    else
        QVERIFY(run.out.isEmpty());
}

void tst_CliModules::waitsForModule()
{
    const CliRun waited = cli({ "--wait", "info", "--json" }, "late=600");
    QCOMPARE(waited.exitCode, 0);
    QCOMPARE(waited.json().value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
}

// The programmer holds the module: the command line waits a few seconds, then says it is busy
// and leaves the module alone.
void tst_CliModules::busyModule()
{
    // The simulated module's lock: the lock file with its path added.
    ModuleLock held(folder->path() + "/module.lock.sim%3A1");
    QVERIFY(held.acquire(0));
    QElapsedTimer waited;
    waited.start();
    const CliRun run = cli({ "info", "--json" });
    QCOMPARE(run.exitCode, 3);
    QVERIFY(waited.elapsed() >= ModuleLock::DefaultWaitMs);
    QVERIFY2(run.errText().contains("Модуль занят"), run.err.constData());
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("busy"));
    QVERIFY(journal().isEmpty());
    held.release();
    QCOMPARE(cli({ "info" }).exitCode, 0);
}

void tst_CliModules::chosenBySerial_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("by the USB serial number") << "two";
    // Descriptors without one: the modules are asked for the one they show.
    QTest::newRow("by the serial number the module shows") << "two,nousbserial";
}

void tst_CliModules::chosenBySerial()
{
    QFETCH(QString, scenario);
    const CliRun info = cli({ "info", "--serial", "TCT-2026-000000000002", "--json" }, scenario);
    QCOMPARE(info.exitCode, 0);
    QCOMPARE(info.json().value("path").toString(), QStringLiteral("sim:2"));
    QCOMPARE(info.json().value("serial").toString(), QStringLiteral("TCT-2026-000000000002"));
    const CliRun set
        = cli({ "set", "--serial", "TCT-2026-000000000002", "--car", "102" }, scenario);
    QCOMPARE(set.exitCode, 0);
    QCOMPARE(lastOf(JournalEntry::Operation::SettingsSave)->serial,
        QStringLiteral("TCT-2026-000000000002"));
    const CliRun absent = cli({ "settings", "--serial", "TCT-9", "--json" }, scenario);
    QCOMPARE(absent.exitCode, 3);
    QCOMPARE(absent.error().value("kind").toString(), QStringLiteral("no-module"));
    // Only the chosen module was written; asking the other for its serial wrote nothing.
    for (const JournalEntry& entry : journal())
        QCOMPARE(entry.serial, QStringLiteral("TCT-2026-000000000002"));
}

QTEST_GUILESS_MAIN(tst_CliModules)
#include "tst_climodules.moc"
