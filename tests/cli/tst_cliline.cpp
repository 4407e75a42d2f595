#include "clirun.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// The command line while it runs, for a test that acts on what it says: a module plugged in
// once the program says it waits, a bench stopped once its modules are written.
class LiveRun {
public:
    LiveRun(const QStringList& arguments, const QString& scenario, const QString& folder)
        : folder(folder)
    {
        process.setProcessEnvironment(CliRun::environment(scenario, folder));
        process.setWorkingDirectory(folder);
        process.start(CLI_PROGRAM, arguments);
        process.closeWriteChannel();
    }
    ~LiveRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Whether stderr says `text` `times` times before long.
    bool saysOnStderr(const QString& text, int times = 1)
    {
        return QTest::qWaitFor(
            [&] {
                read();
                return QString::fromUtf8(run.err).count(text) >= times;
            },
            60000);
    }
    bool printsOnStdout(const QString& text, int times = 1)
    {
        return QTest::qWaitFor(
            [&] {
                read();
                return QString::fromUtf8(run.out).count(text) >= times;
            },
            60000);
    }
    // Module `number` of the scenario's hand=N plugged in (see the simulated bus).
    void plug(int number) const
    {
        QDir().mkpath(folder + "/modules");
        QFile asked(folder + QStringLiteral("/modules/plug-%1").arg(number));
        asked.open(QIODevice::WriteOnly);
    }
    void interrupt() const { ::kill(pid_t(process.processId()), SIGINT); }
    CliRun finish()
    {
        if (!process.waitForFinished(300000)) {
            process.kill();
            process.waitForFinished();
        }
        read();
        run.crashed = process.exitStatus() != QProcess::NormalExit;
        run.exitCode = process.exitCode();
        return run;
    }

private:
    void read()
    {
        run.out += process.readAllStandardOutput();
        run.err += process.readAllStandardError();
    }

    QString folder;
    QProcess process;
    CliRun run;
};

QString serialOf(int number)
{
    return "TCT-2026-" + QString::number(number).rightJustified(12, '0');
}

// What a terminal `columns` wide shows after `bytes`, row by row, its scrollback included: the
// few controls the command line draws with (carriage return, line feed, tab, cursor up, erase
// below, erase to the end of the line), and a line wrapped where it reaches the last column.
QStringList screen(const QByteArray& bytes, int columns)
{
    const QString text = QString::fromUtf8(bytes);
    QStringList rows { QString() };
    int row = 0;
    int column = 0;
    const auto put = [&](QChar character) {
        if (column >= columns) {
            ++row;
            column = 0;
        }
        while (rows.size() <= row)
            rows << QString();
        QString& line = rows[row];
        if (line.size() < column)
            line = line.leftJustified(column);
        if (column < line.size())
            line[column] = character;
        else
            line += character;
        ++column;
    };
    for (int at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (character == '\r') {
            column = 0;
        } else if (character == '\n') {
            ++row;
            while (rows.size() <= row)
                rows << QString();
        } else if (character == '\t') {
            do
                put(' ');
            while (column % 8 != 0 && column < columns);
        } else if (character == '\033' && at + 1 < text.size() && text[at + 1] == '[') {
            at += 2;
            QString number;
            while (at < text.size() && (text[at].isDigit() || text[at] == ';'))
                number += text[at++];
            const int count = std::max(number.toInt(), 1);
            const QChar command = at < text.size() ? text[at] : QChar();
            if (command == 'A')
                row = std::max(row - count, 0);
            if (command == 'J') {
                rows[row].truncate(column);
                rows = rows.mid(0, row + 1);
            }
            if (command == 'K')
                rows[row].truncate(column);
        } else if (character >= ' ') {
            put(character);
        }
    }
    return rows;
}

} // namespace

// A production line as an operator meets it: modules plugged in while the command waits, several
// at once in a one-socket bench, and the progress of each on a terminal however narrow.
class tst_CliLine : public QObject {
    Q_OBJECT
private slots:
    void init();

    void waitSaysWhatItWaitsFor_data();
    void waitSaysWhatItWaitsFor();
    void allWaitsForTheBusToSettle_data();
    void allWaitsForTheBusToSettle();
    void eachWritesEveryModuleAlreadyThere();
    void progressFitsANarrowTerminal_data();
    void progressFitsANarrowTerminal();
    void progressOnlyOnATerminal_data();
    void progressOnlyOnATerminal();

private:
    // A firmware file the simulated modules take, `blocks` blocks long.
    QString firmware(int blocks = 4);
    int erases(int number) const;
    std::unique_ptr<QTemporaryDir> folder;
};

void tst_CliLine::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

QString tst_CliLine::firmware(int blocks)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.revisionMinor = 3;
    section.revision = 4501;
    ScenarioBuilder::stampVersion(section, 1, 3, 4501);
    const QString path = folder->filePath("good.bin");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ScenarioBuilder::firmwareFile({ section }));
    return path;
}

int tst_CliLine::erases(int number) const
{
    QFile file(folder->filePath(QStringLiteral("modules/module-%1.erases").arg(number)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : -1;
}

void tst_CliLine::waitSaysWhatItWaitsFor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("plugged");
    QTest::addColumn<QString>("said");
    QTest::newRow("any module") << QStringList { "--wait", "info", "--json" } << "none,hand=1" << 1
                                << "Ожидание модуля… (отмена: Ctrl+C)";
    QTest::newRow("a module by its serial number")
        << QStringList { "--wait=600", "info", "--json", "--serial", "TCT-2026-000000000002" }
        << "one,hand=1" << 2 << "Ожидание модуля TCT-2026-000000000002… (отмена: Ctrl+C)";
}

// --wait says that it waits, once, and goes on when the module comes.
void tst_CliLine::waitSaysWhatItWaitsFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    QFETCH(int, plugged);
    QFETCH(QString, said);
    LiveRun live(arguments, scenario, folder->path());
    QVERIFY(live.saysOnStderr(said));
    live.plug(plugged);
    const CliRun run = live.finish();
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.json().value("serial").toString(), serialOf(plugged));
    QCOMPARE(run.errText().count("Ожидание модуля"), 1);
}

void tst_CliLine::allWaitsForTheBusToSettle_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("modules");
    QTest::addColumn<QString>("settle");
    // Long enough that the test plugs the second module in before it ends, however loaded the
    // machine: the module that comes second is plugged in once the first one is told.
    QTest::newRow("two, plugged in one after the other")
        << "none,hand=2,settle=10000" << 2 << "10 с";
    QTest::newRow("one, the bus's own moment") << "none,hand=1" << 1 << "2 с";
}

// flash --all --wait says that it waits, tells each module as it comes, and writes once no new
// one has come for a moment: every module plugged in by then, not only the first.
void tst_CliLine::allWaitsForTheBusToSettle()
{
    QFETCH(QString, scenario);
    QFETCH(int, modules);
    QFETCH(QString, settle);
    LiveRun live({ "--wait", "flash", firmware(), "--all", "--yes" }, scenario, folder->path());
    QVERIFY(live.saysOnStderr("Ожидание модулей…"));
    for (int number = 1; number <= modules; ++number) {
        live.plug(number);
        QVERIFY(live.saysOnStderr(
            QStringLiteral("Подключен модуль %1 (всего %2); запись начнётся, когда %3 не будет "
                           "новых модулей.")
                .arg(serialOf(number))
                .arg(number)
                .arg(settle)));
    }
    const CliRun run = live.finish();
    QCOMPARE(run.exitCode, 0);
    for (int number = 1; number <= modules; ++number) {
        QVERIFY2(run.outText().contains(serialOf(number) + "\t1.02.0034 -> 1.03.4501\tуспешно"),
            run.out.constData());
        QCOMPARE(erases(number), 1);
    }
    QVERIFY2(run.outText().contains(QStringLiteral("Записано: %1").arg(modules)),
        run.out.constData());
    QCOMPARE(run.errText().count("Ожидание модулей"), 1);
}

// --each on a bench where two modules are plugged in already: it says so and writes both, one
// after the other; Ctrl+C then ends the run with both written.
void tst_CliLine::eachWritesEveryModuleAlreadyThere()
{
    LiveRun live({ "flash", firmware(), "--each", "--yes" }, "two", folder->path());
    QVERIFY(live.saysOnStderr(
        "На шине несколько модулей (2): они будут записаны по очереди, один за другим."));
    QVERIFY(live.printsOnStdout("успешно", 2));
    QVERIFY(live.saysOnStderr("Ожидание следующего модуля…", 2));
    live.interrupt();
    const CliRun run = live.finish();
    QCOMPARE(run.exitCode, 0);
    const QString shown = run.outText();
    for (int number : { 1, 2 }) {
        QVERIFY2(shown.contains(serialOf(number) + "\t1.02.0034 -> 1.03.4501\tуспешно"),
            qPrintable(shown));
        QCOMPARE(erases(number), 1);
    }
    QVERIFY2(shown.contains("Записано: 2"), qPrintable(shown));
    QCOMPARE(run.errText().count("На шине несколько модулей"), 1);
}

void tst_CliLine::progressFitsANarrowTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("modules");
    QTest::addColumn<int>("columns");
    QTest::newRow("--all, four modules, 40 columns")
        << QStringList { "--all" } << "modules=4" << 4 << 40;
    QTest::newRow("--all, two modules, 24 columns")
        << QStringList { "--all" } << "two" << 2 << 24;
    QTest::newRow("one module, 40 columns") << QStringList {} << "one" << 1 << 40;
    QTest::newRow("--each, two modules, 30 columns")
        << QStringList { "--each" } << "each=2" << 2 << 30;
}

// On a terminal narrower than a bar, each module's progress is one line, drawn again in place:
// what the terminal shows at the end is one progress line per module, at 100 %, none wrapped.
void tst_CliLine::progressFitsANarrowTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    QFETCH(int, modules);
    QFETCH(int, columns);
    // Enough blocks for the bars to be drawn again many times.
    QStringList words { "stty", "cols", QString::number(columns), "rows", "60;", "exec",
        "'" CLI_PROGRAM "'", "flash", "'" + firmware(64) + "'", "--yes" };
    words += arguments;
    QProcess process;
    process.setProcessEnvironment(CliRun::environment(scenario, folder->path()));
    process.setWorkingDirectory(folder->path());
    process.start("script", { "-qec", words.join(' '), "/dev/null" });
    QVERIFY(process.waitForStarted());
    QVERIFY(process.waitForFinished(300000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray shown = process.readAllStandardOutput();
    const QStringList rows = screen(shown, columns);
    // A row with any piece of a bar: what a line that wrapped would leave behind.
    QStringList progress;
    for (const QString& row : rows) {
        if (row.contains('%') || row.contains('[') || row.contains(']') || row.contains("##")
            || row.contains(".."))
            progress << row;
    }
    QVERIFY2(progress.size() == modules, qPrintable(rows.join('\n')));
    for (const QString& row : std::as_const(progress)) {
        QVERIFY2(row.size() < columns, qPrintable(row));
        QVERIFY2(row.contains("100%"), qPrintable(row));
    }
    for (int number = 1; number <= modules; ++number)
        QCOMPARE(erases(number), 1);
}

void tst_CliLine::progressOnlyOnATerminal_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a pipe") << QStringList {} << false;
    QTest::newRow("a pipe, asked for") << QStringList { "--progress" } << true;
}

// Off a terminal a line says nothing of its progress unless asked, and then in lines a log can
// keep, one per module and tenth, never a bar.
void tst_CliLine::progressOnlyOnATerminal()
{
    QFETCH(QStringList, options);
    QFETCH(bool, shown);
    const CliRun run = CliRun::run(
        QStringList { "flash", firmware(), "--all", "--yes" } + options, "two", folder->path());
    QCOMPARE(run.exitCode, 0);
    for (int number : { 1, 2 })
        QCOMPARE(run.errText().contains(serialOf(number) + " 100%\n"), shown);
    QVERIFY2(!run.err.contains('\r') && !run.err.contains("\033[") && !run.err.contains("[#"),
        run.err.constData());
    if (!shown)
        QVERIFY2(!run.errText().contains('%'), run.err.constData());
}

QTEST_GUILESS_MAIN(tst_CliLine)
#include "tst_cliline.moc"
