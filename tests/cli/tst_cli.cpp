#include "clirun.h"
#include "journal.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// The command line as a script sees it: arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run.
class tst_Cli : public QObject {
    Q_OBJECT
private slots:
    void init();

    void helpAndUsage_data();
    void helpAndUsage();
    void list_data();
    void list();
    void moduleChoice_data();
    void moduleChoice();
    void waitsForModule();
    void history();

private:
    CliRun cli(const QStringList& arguments, const QString& scenario = "one",
        const QByteArray& input = {});
    std::unique_ptr<QTemporaryDir> folder;
};

void tst_Cli::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

CliRun tst_Cli::cli(const QStringList& arguments, const QString& scenario, const QByteArray& input)
{
    return CliRun::run(arguments, scenario, folder->path(), input);
}

void tst_Cli::helpAndUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("help") << QStringList { "--help" } << 0 << "Коды завершения"
                          << "";
    QTest::newRow("version") << QStringList { "--version" } << 0 << "tarsvind-cli 1.2.4494"
                             << "";
    QTest::newRow("nothing") << QStringList {} << 2 << ""
                             << "Не указана команда";
    QTest::newRow("unknown command") << QStringList { "format" } << 2 << ""
                                     << "Неизвестная команда: format";
    QTest::newRow("setting out of range") << QStringList { "set", "--on", "15" } << 2 << ""
                                          << "от 1 до 14";
    // list tells the bus as it is now; waiting is for the commands that need a module.
    QTest::newRow("wait on list") << QStringList { "--wait=20", "list" } << 2 << ""
                                  << "--wait не относится к команде list";
}

void tst_Cli::helpAndUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    const CliRun run = cli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.outText().contains(stdoutHas), run.out.constData());
    QVERIFY2(run.errText().contains(stderrHas), run.err.constData());
    // A usage error says nothing on stdout, where a script would take it for a result.
    if (exitCode != 0)
        QVERIFY(run.out.isEmpty());
}

void tst_Cli::list_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("none") << "none" << QStringList {};
    QTest::newRow("one") << "one" << QStringList { "sim:1" };
    QTest::newRow("two") << "two" << QStringList { "sim:1", "sim:2" };
}

void tst_Cli::list()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, paths);
    const CliRun run = cli({ "list", "--json" }, scenario);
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
}

void tst_Cli::moduleChoice_data()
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
}

void tst_Cli::moduleChoice()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = cli(arguments, scenario);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.errText().contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void tst_Cli::waitsForModule()
{
    const CliRun waited = cli({ "--wait", "info", "--json" }, "late=600");
    QCOMPARE(waited.exitCode, 0);
    QCOMPARE(waited.json().value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
}

void tst_Cli::history()
{
    const Journal journal(folder->path() + "/data/journal.jsonl");
    JournalEntry save;
    save.time = QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30), Qt::UTC);
    save.operation = JournalEntry::Operation::SettingsSave;
    save.identifier = "T-0102-0300";
    save.serial = "TCT-1";
    save.carAfter = JournalEntry::Car { 101, "Лада" };
    save.succeeded = true;
    JournalEntry flash = save;
    flash.operation = JournalEntry::Operation::FirmwareWrite;
    flash.succeeded = false;
    flash.errors = { "Ошибка! Запись прошивки" };
    QVERIFY(journal.append(save));
    QFile file(journal.path());
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"time\": torn\n");
    file.close();
    QVERIFY(journal.append(flash));

    const CliRun run = cli({ "history", "--json" }, "none");
    QCOMPARE(run.exitCode, 0);
    const QJsonObject document = run.json();
    QCOMPARE(document.value("skipped").toInt(), 1);
    const QJsonArray entries = document.value("entries").toArray();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].toObject().value("operation").toString(), QStringLiteral("settings-save"));
    QCOMPARE(entries[0].toObject().value("carAfter").toObject().value("name").toString(),
        QStringLiteral("Лада"));
    QCOMPARE(entries[1].toObject().value("result").toString(), QStringLiteral("failed"));
    QVERIFY(run.errText().contains("пропущено повреждённых строк: 1"));

    const CliRun text = cli({ "history" }, "none");
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].contains("firmware-write") && lines[1].contains("ошибка")
        && lines[1].contains("Запись прошивки"));
}

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
