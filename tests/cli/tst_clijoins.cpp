#include "clirun.h"
#include "scenariobuilder.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

// The command line where its features meet: a question a signal answers, a line of modules that
// come back after a failure, names that are not UTF-8, files it writes beside the user's.
class tst_CliJoins : public QObject {
    Q_OBJECT
private slots:
    void init();

    void signalAtAQuestion_data();
    void signalAtAQuestion();

private:
    CliRun cli(const QStringList& arguments, const QString& scenario = "one");
    QString firmware(const QString& name);
    // How many times the last run erased module `number`'s outer flash.
    int erases(int number) const;
    std::unique_ptr<QTemporaryDir> folder;
};

void tst_CliJoins::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

CliRun tst_CliJoins::cli(const QStringList& arguments, const QString& scenario)
{
    return CliRun::run(arguments, scenario, folder->path());
}

QString tst_CliJoins::firmware(const QString& name)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(4);
    section.revisionMinor = 3;
    section.revision = 4501;
    ScenarioBuilder::stampVersion(section);
    const QString path = folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ScenarioBuilder::firmwareFile({ section }));
    return path;
}

int tst_CliJoins::erases(int number) const
{
    QFile file(folder->filePath(QStringLiteral("modules/module-%1.erases").arg(number)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : -1;
}

void tst_CliJoins::signalAtAQuestion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("flash, Ctrl+C")
        << QStringList { "flash", "FILE" } << SIGINT << "Прошивка не записана.";
    QTest::newRow("flash, SIGTERM")
        << QStringList { "flash", "FILE" } << SIGTERM << "Прошивка не записана.";
    QTest::newRow("flash --each, Ctrl+C")
        << QStringList { "flash", "FILE", "--each" } << SIGINT << "Прошивка не записана.";
    QTest::newRow("backup over a file, Ctrl+C")
        << QStringList { "backup", "FILE" } << SIGINT << "Файл не заменён.";
}

// Ctrl+C or SIGTERM at a question is the answer "no": the command stops at once with the
// signal's status, nothing written, the module free for the next command.
void tst_CliJoins::signalAtAQuestion()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, signal);
    QFETCH(QString, outcome);
    const QString file = firmware("good.bin");
    arguments.replaceInStrings("FILE", file);
    QFile before(file);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    const CliRun run = CliRun::signalledOnTerminal(
        arguments, "one", folder->path(), QString("[д/Н]").toUtf8(), signal);
    QCOMPARE(run.exitCode, 128 + signal);
    const QString shown = run.outText();
    QVERIFY2(shown.contains("Прервано: ответ «нет».\r\n" + outcome), qPrintable(shown));
    // The notice for a write under way is not what a question hears.
    QVERIFY2(!shown.contains("будет завершена"), qPrintable(shown));
    QCOMPARE(erases(1), 0);
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes); // a backup question leaves the file as it was
    QCOMPARE(cli({ "info" }).exitCode, 0);
}

QTEST_GUILESS_MAIN(tst_CliJoins)
#include "tst_clijoins.moc"
