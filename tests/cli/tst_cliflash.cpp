#include "clifoldertest.h"
#include "clirun.h"
#include "journal.h"
#include "machineid.h"
#include "modulelock.h"
#include "scenariobuilder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The command line as a script sees it, arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run. Here: flash: a firmware file
// judged, asked about and written, on one module, each module of a line in turn or all at once.
class tst_CliFlash : public CliFolderTest {
    Q_OBJECT
private slots:
    void init();

    void flashRefused_data();
    void flashRefused();
    void flash_data();
    void flash();
    void flashOnTerminal_data();
    void flashOnTerminal();
    void flashEach();
    void killedInTheMiddleOfAWrite();
    void flashAll();
    void flashAllWithAFailure();
    void flashEachRetriesAFailedModule();
    void busyModuleOnALine();
    void fileCheckedBeforeTheWait();
};

void tst_CliFlash::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_CliFlash::flashRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad CRC-32") << "bad-crc.bin" << QStringList { "--yes" } << 4
                                << "CRC32 файла некорректна";
    QTest::newRow("another device")
        << "other.bin" << QStringList { "--yes" } << 4 << "другого устройства";
    QTest::newRow("missing") << "missing.bin" << QStringList { "--yes" } << 4 << "не читается";
    QTest::newRow("no terminal to confirm") << "good.bin" << QStringList {} << 2 << "--yes";
    QTest::newRow("bench, bad CRC-32")
        << "bad-crc.bin" << QStringList { "--yes", "--each" } << 4 << "CRC32 файла некорректна";
}

void tst_CliFlash::flashRefused()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    firmware("good.bin");
    firmware("other.bin", QByteArray("X\x09\x08\x07", 4));
    QByteArray broken = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(4) });
    broken[broken.size() / 2] = char(broken[broken.size() / 2] ^ 0x40);
    QFile bad(folder->filePath("bad-crc.bin"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(broken);
    bad.close();

    const CliRun run = cli(QStringList { "flash", folder->filePath(file) } + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errText().contains(message, Qt::CaseInsensitive), run.err.constData());
    QVERIFY(run.out.isEmpty());
    // Journalled as refused where the module was there to name it; never begun.
    for (const JournalEntry& entry : journal()) {
        QCOMPARE(entry.operation, JournalEntry::Operation::FirmwareWrite);
        QVERIFY(entry.refused && entry.id.isEmpty());
    }
    QCOMPARE(journal().size(), options.contains("--each") ? 0 : 1);
}

void tst_CliFlash::flash_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("settings backed up first") << "one" << true;
    // A module whose page is erased is written all the same, and the journal says no backup
    // could be taken.
    QTest::newRow("erased page, no backup") << "erased" << false;
}

void tst_CliFlash::flash()
{
    QFETCH(QString, scenario);
    QFETCH(bool, backedUp);
    const QString file = firmware("good.bin");
    const CliRun run = cli({ "flash", file, "--yes", "--json", "--progress" }, scenario);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject result = run.json();
    QCOMPARE(result.value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(result.value("versionBefore").toString(), QStringLiteral("1.02.0034"));
    QVERIFY(result.value("versionAfter").isString());
    QCOMPARE(backups().contains(result.value("backup").toString()), backedUp);
    // Off a terminal, asked for, the progress comes as a line per tenth, the last one whole.
    QVERIFY2(run.errText().contains("Запись прошивки 100%\n"), run.err.constData());
    for (const QString& line : run.errText().split('\n')) {
        if (line.startsWith("Запись прошивки "))
            QVERIFY2(line.endsWith("0%"), qPrintable(line));
    }
    QVERIFY(!run.err.contains('\r'));
    const std::optional<JournalEntry> entry = lastOf(JournalEntry::Operation::FirmwareWrite);
    QVERIFY(entry);
    QVERIFY(entry->succeeded);
    QCOMPARE(entry->firmwareFile, QStringLiteral("good.bin"));
    QCOMPARE(entry->backupPath, result.value("backup").toString());
    QCOMPARE(entry->noBackup, !backedUp);
}

void tst_CliFlash::flashOnTerminal_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("language");
    QTest::newRow("yes") << QByteArray("да\n") << 0 << "ru";
    QTest::newRow("y") << QByteArray("y\n") << 0 << "ru";
    QTest::newRow("no") << QByteArray("n\n") << 2 << "ru";
    QTest::newRow("just Enter") << QByteArray("\n") << 2 << "ru";
    QTest::newRow("English yes") << QByteArray("yes\n") << 0 << "en";
    QTest::newRow("English just Enter") << QByteArray("\n") << 2 << "en";
}

// On a terminal the command line asks before it writes, and draws its progress as a bar that
// is redrawn in place.
void tst_CliFlash::flashOnTerminal()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    QFETCH(QString, language);
    const bool russian = language == "ru";
    const QString file = firmware("good.bin");
    const CliRun run
        = CliRun::onTerminal({ "--lang", language, "flash", file }, "one", folder->path(), answer);
    QCOMPARE(run.exitCode, exitCode);
    const QString shown = run.outText();
    QVERIFY2(shown.contains(russian ? "Записать прошивку good.bin (версия 1.03.4501) в модуль "
                                      "TCT-2026-000000000001 (версия 1.02.0034)? [д/Н]"
                                    : "Write firmware good.bin (version 1.03.4501) to module "
                                      "TCT-2026-000000000001 (version 1.02.0034)? [y/N]"),
        qPrintable(shown));
    const std::optional<JournalEntry> entry = lastOf(JournalEntry::Operation::FirmwareWrite);
    QVERIFY(entry);
    QCOMPARE(entry->succeeded, exitCode == 0);
    QCOMPARE(entry->refused, exitCode != 0);
    const QString writing = russian ? "Запись прошивки" : "Writing firmware";
    if (exitCode == 0) {
        QVERIFY2(
            shown.contains("\r" + writing + " [" + QString(40, '#') + "] 100%"), qPrintable(shown));
        QVERIFY(!shown.contains(writing + " 100%"));
    } else {
        QVERIFY(shown.contains(russian ? "Прошивка не записана." : "Firmware not written."));
    }
}

// A box of three modules, one after the other, until the operator interrupts; one that fails
// gets its line and the bench goes on with the next.
void tst_CliFlash::flashEach()
{
    const QString file = firmware("good.bin");
    const CliRun failing = cli({ "flash", file, "--yes", "--each" }, "each=2,fault=noanswer@1");
    QCOMPARE(failing.exitCode, 5);
    const QStringList failed = failing.outText().split('\n', Qt::SkipEmptyParts);
    // A line per module, then the summary: what was written, what was not and why.
    QVERIFY2(failed.size() == 5, qPrintable(failing.outText() + failing.errText()));
    QCOMPARE(failed[2], QStringLiteral("Записано: 1 (TCT-2026-000000000002)"));
    QCOMPARE(failed[3], QStringLiteral("Не записано: 1"));
    QVERIFY2(failed[4].startsWith("  TCT-2026-000000000001: Ошибка!"), qPrintable(failed[4]));
    QVERIFY2(failing.errText().contains("Ожидание следующего модуля…"), failing.err.constData());
    QVERIFY2(failed[0].startsWith("?\t") && failed[0].contains("ошибка: Ошибка!"),
        qPrintable(failed[0]));
    QVERIFY2(failed[1].startsWith("TCT-2026-000000000002\t") && failed[1].endsWith("успешно"),
        qPrintable(failed[1]));
    QFile::remove(folder->path() + "/data/journal-" + MachineId::tag() + ".jsonl");

    const CliRun run = cli({ "flash", file, "--yes", "--each" }, "each=3");
    QVERIFY2(run.exitCode == 0, qPrintable(run.outText() + run.errText()));
    const QStringList lines = run.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[3],
        QStringLiteral("Записано: 3 (TCT-2026-000000000001, TCT-2026-000000000002, "
                       "TCT-2026-000000000003)"));
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(lines[k].startsWith(QStringLiteral("TCT-2026-00000000000%1\t").arg(k + 1)),
            qPrintable(lines[k]));
        QVERIFY(lines[k].endsWith(QStringLiteral("успешно")));
    }
    int written = 0;
    for (const JournalEntry& entry : journal())
        written += entry.operation == JournalEntry::Operation::FirmwareWrite && entry.succeeded;
    QCOMPARE(written, 3);
}

// A program killed in the middle of a firmware write leaves the journal's line before the write:
// history shows the write as interrupted, with its file and backup, and the next command on the
// module says so once and closes it.
void tst_CliFlash::killedInTheMiddleOfAWrite()
{
    const QString file = firmware("cut.bin");
    const int entriesBefore = journal().size();
    QProcess process;
    process.setProcessEnvironment(CliRun::environment("paced", folder->path()));
    process.start(CLI_PROGRAM, { "flash", file, "--yes" });
    QVERIFY(process.waitForStarted());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return journal().size() > entriesBefore
                && journal().last().stage == JournalEntry::Stage::Started;
        },
        20000));
    process.kill();
    QVERIFY(process.waitForFinished(10000));

    const CliRun history = cli({ "history", "--json" }, "none");
    QCOMPARE(history.exitCode, 0);
    const QJsonObject last = history.json().value("entries").toArray().last().toObject();
    QCOMPARE(last.value("operation").toString(), QStringLiteral("firmware-write"));
    QCOMPARE(last.value("result").toString(), QStringLiteral("interrupted"));
    QCOMPARE(last.value("firmwareFile").toString(), QStringLiteral("cut.bin"));
    const QString backup = last.value("backup").toString();
    QVERIFY(backups().contains(backup));
    QVERIFY(cli({ "history" }, "none").outText().contains(QStringLiteral("прервано")));

    // A firmware write cut off is told with what to do, at every connection until the module
    // is written whole; the journal's line is closed once.
    const CliRun info = cli({ "info" });
    QCOMPARE(info.exitCode, 0);
    QVERIFY2(info.errText().contains(QStringLiteral("Запись прошивки в модуль не закончена"))
            && info.errText().contains(backup),
        qPrintable(info.errText()));
    const QString again = cli({ "info" }).errText();
    QVERIFY2(again.contains(QStringLiteral("Запись прошивки в модуль не закончена"))
            && !again.contains(QStringLiteral("Прошлая запись в модуль не завершена")),
        qPrintable(again));
    QCOMPARE(cli({ "history", "--all", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .last()
                 .toObject()
                 .value("operation")
                 .toString(),
        QStringLiteral("info"));
}

// A hub of four modules, all written at once: each has its own backup and its own journal lines,
// and the summary names them all.
void tst_CliFlash::flashAll()
{
    const QString file = firmware("good.bin");
    const CliRun run = cli({ "flash", file, "--all", "--yes", "--json" }, "modules=4");
    QCOMPARE(run.exitCode, 0);
    const QJsonObject document = run.json();
    QStringList serials;
    for (int k = 1; k <= 4; ++k)
        serials << QStringLiteral("TCT-2026-00000000000%1").arg(k);
    QStringList written;
    for (const QJsonValue& serial : document.value("written").toArray())
        written << serial.toString();
    written.sort();
    QCOMPARE(written, serials);
    QVERIFY(document.value("failed").toArray().isEmpty());
    QVERIFY(!document.contains("error"));
    const QJsonArray modules = document.value("modules").toArray();
    QCOMPARE(modules.size(), 4);
    QSet<QString> backupsTaken;
    for (const QJsonValue& value : modules) {
        const QJsonObject module = value.toObject();
        QCOMPARE(module.value("result").toString(), QStringLiteral("ok"));
        QVERIFY(module.value("backup").toString().contains(module.value("serial").toString()));
        backupsTaken << module.value("backup").toString();
    }
    QCOMPARE(backupsTaken.size(), 4);
    QSet<QString> flashed;
    for (const JournalEntry& entry : Journal::history(journal())) {
        if (entry.operation == JournalEntry::Operation::FirmwareWrite && entry.succeeded)
            flashed << entry.serial;
    }
    QCOMPARE(flashed.size(), 4);

    // As a person reads it: a line per module, then the summary.
    const CliRun text = cli({ "flash", file, "--all", "--yes" }, "two");
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(
        lines[2], QStringLiteral("Записано: 2 (TCT-2026-000000000001, TCT-2026-000000000002)"));
}

// One module of three fails: the others are written all the same, and the command says which
// one was not, and why, with the status of its failure.
void tst_CliFlash::flashAllWithAFailure()
{
    const QString file = firmware("good.bin");
    const CliRun run
        = cli({ "flash", file, "--all", "--yes", "--json" }, "modules=3,fault=noanswer@1");
    QCOMPARE(run.exitCode, 5);
    const QJsonObject document = run.json();
    QCOMPARE(document.value("written").toArray().size(), 2);
    const QJsonArray failed = document.value("failed").toArray();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0].toObject().value("path").toString(), QStringLiteral("sim:1"));
    QCOMPARE(failed[0].toObject().value("kind").toString(), QStringLiteral("module-failed"));
    QCOMPARE(
        document.value("error").toObject().value("kind").toString(), QStringLiteral("some-failed"));
    QCOMPARE(document.value("error").toObject().value("exit").toInt(), 5);
    // A module that could not say its serial number is named by the one the bus knows.
    QCOMPARE(failed[0].toObject().value("usbSerial").toString(),
        QStringLiteral("TCT-2026-000000000001"));
    QVERIFY(document.value("error").toObject().value("message").toString().startsWith(
        "TCT-2026-000000000001: "));
    // No terminal, no --yes: nothing is written, and nothing is asked of the modules.
    const CliRun unasked = cli({ "flash", file, "--all" }, "two");
    QCOMPARE(unasked.exitCode, 2);
    QVERIFY2(unasked.errText().contains("во все модули на шине (2)"), unasked.err.constData());
}

// The operator plugs in a module whose write fails, the next one, then the first again: it is
// written this time. Ctrl+C ends the run with a summary that counts it as written.
void tst_CliFlash::flashEachRetriesAFailedModule()
{
    const QString file = firmware("good.bin");
    const CliRun run
        = cli({ "flash", file, "--yes", "--each", "--json" }, "each=2,again,fault=noanswer@30");
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    QCOMPARE(first.value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(first.value("result").toString(), QStringLiteral("failed"));
    QCOMPARE(first.value("kind").toString(), QStringLiteral("module-failed"));
    const QJsonObject retried = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    QCOMPARE(retried.value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(retried.value("result").toString(), QStringLiteral("ok"));
    const QJsonObject summary = QJsonDocument::fromJson(lines[3].toUtf8()).object();
    QCOMPARE(summary.value("written").toArray().size(), 2);
    QVERIFY(summary.value("failed").toArray().isEmpty());
    QVERIFY(!summary.contains("error"));
}

// A module another program holds, on a line of two: the other is written, and the busy one's
// line names it by the serial number the bus gives, the only one known of it.
void tst_CliFlash::busyModuleOnALine()
{
    ModuleLock held(folder->path() + "/module.lock.sim%3A1");
    QVERIFY(held.acquire(0));
    const CliRun run = cli({ "flash", firmware("good.bin"), "--all", "--yes", "--json" }, "two");
    QCOMPARE(run.exitCode, 3);
    const QJsonArray failed = run.json().value("failed").toArray();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0].toObject().value("kind").toString(), QStringLiteral("busy"));
    QCOMPARE(failed[0].toObject().value("usbSerial").toString(),
        QStringLiteral("TCT-2026-000000000001"));
    for (const QJsonValue& line : run.json().value("modules").toArray())
        QVERIFY2(!line.toObject().value("usbSerial").toString().isEmpty(),
            QJsonDocument(line.toObject()).toJson().constData());
    QCOMPARE(run.json().value("written").toArray(), QJsonArray { "TCT-2026-000000000002" });
    // Title and text read as two sentences, and a module refused before any write shows no
    // version after.
    QVERIFY2(failed[0].toObject().value("error").toString().startsWith("Модуль занят. С модулем"),
        QJsonDocument(failed[0].toObject()).toJson().constData());
    const QString text = cli({ "flash", firmware("good.bin"), "--all", "--yes" }, "two").outText();
    QVERIFY2(text.contains("Модуль занят. С модулем") && !text.contains("-> ?"), qPrintable(text));
}

// A file that cannot be taken is said at once, not after the module came; --wait=0 does not wait.
void tst_CliFlash::fileCheckedBeforeTheWait()
{
    // A command that waited would outlive the run's own bound and end with no exit code.
    const CliRun flash
        = cli({ "--wait", "flash", folder->filePath("missing.bin"), "--yes" }, "none");
    QCOMPARE(flash.exitCode, 4);
    QVERIFY2(flash.errText().contains("не читается"), flash.err.constData());
    const CliRun restore = cli({ "--wait=3600", "restore", firmware("good.bin") }, "none");
    QCOMPARE(restore.exitCode, 4);
    const CliRun look = cli({ "--wait=0", "info" }, "none");
    QCOMPARE(look.exitCode, 3);
}

QTEST_GUILESS_MAIN(tst_CliFlash)
#include "tst_cliflash.moc"
