#include "clirun.h"
#include "journal.h"
#include "machineid.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

// The command line where its features meet: a question a signal answers, a line of modules that
// come back after a failure, names that are not UTF-8, files it writes beside the user's.
class tst_CliJoins : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void signalAtAQuestion_data();
    void signalAtAQuestion();
    void cutShortFileToldAsCheckTellsIt();
    void moduleLostInTheMiddleOfAWrite_data();
    void moduleLostInTheMiddleOfAWrite();
    void moduleLostBeforeTheWrite();
    void lineFailuresOnStderrExplainedOnce();
    void eachTakesAModuleThatComesBack_data();
    void eachTakesAModuleThatComesBack();
    void diskFilledDuringAWrite();
    void diskWithoutRoomForAWritesEnd();

private:
    CliRun cli(const QStringList& arguments, const QString& scenario = "one");
    // A firmware file whose last block names `runs` as the revision the module runs after it.
    QString firmware(const QString& name, quint32 runs = 4501, int blocks = 4);
    // How many times the last run erased module `number`'s outer flash.
    int erases(int number) const;
    // The run's environment with its data folder on a file system of its own, 1 MiB in all at
    // `disk`, unmounted when the test ends; nothing when this machine does not let the test
    // mount one (it takes root).
    std::optional<QProcessEnvironment> onSmallDisk(const QString& scenario);
    QString disk() const { return folder->filePath("disk"); }
    // Fills the file system of `path` up, then frees `leave` bytes of it again.
    static bool fill(const QString& path, off_t leave = 0);
    QList<JournalEntry> journalOn(const QString& data) const;
    std::unique_ptr<QTemporaryDir> folder;
    bool mounted = false;
};

void tst_CliJoins::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_CliJoins::cleanup()
{
    if (mounted)
        ::umount2(QFile::encodeName(disk()).constData(), MNT_DETACH);
    mounted = false;
}

CliRun tst_CliJoins::cli(const QStringList& arguments, const QString& scenario)
{
    return CliRun::run(arguments, scenario, folder->path());
}

QString tst_CliJoins::firmware(const QString& name, quint32 runs, int blocks)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.revisionMinor = 3;
    section.revision = 4501;
    ScenarioBuilder::stampVersion(section, 1, 3, runs);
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

// A file cut short is said to be cut short by `flash` as by `check`, not as a read error.
void tst_CliJoins::cutShortFileToldAsCheckTellsIt()
{
    QFile whole(firmware("good.bin"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile cut(folder->filePath("cut.bin"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(100));
    cut.close();
    const QString said = "Файл поврежден: это не файл прошивки или он обрезан.";
    const CliRun checked = cli({ "check", cut.fileName() });
    QCOMPARE(checked.exitCode, 4);
    QVERIFY2(checked.errText().contains(said), checked.err.constData());
    const CliRun flashed = cli({ "flash", cut.fileName(), "--yes", "--json" });
    QCOMPARE(flashed.exitCode, 4);
    QCOMPARE(flashed.error().value("message").toString(), said);
    QCOMPARE(flashed.error().value("kind").toString(), QStringLiteral("file-refused"));
    QCOMPARE(erases(1), 0);
}

void tst_CliJoins::moduleLostInTheMiddleOfAWrite_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("next"); // what to do, SERIAL standing for the module's
    QTest::newRow("one module") << QStringList { "flash", "FILE", "--yes", "--json" }
                                << "one,fault=unplug@45"
                                << "tarsvind-cli flash --resume --serial SERIAL";
    QTest::newRow("--all") << QStringList { "flash", "FILE", "--yes", "--all", "--json" }
                           << "two,fault=unplug@45"
                           << "tarsvind-cli flash --resume --serial SERIAL";
    // The bench writes a module plugged in again by itself: no command to type.
    QTest::newRow("--each") << QStringList { "flash", "FILE", "--yes", "--each" }
                            << "each=1,fault=unplug@45"
                            << "Подключите его снова: в этом сеансе прошивка будет записана в "
                               "него заново.";
}

// A module that leaves the bus part-way through its firmware is told as such: it left, it may
// hold part of a firmware, and the command that writes it whole.
void tst_CliJoins::moduleLostInTheMiddleOfAWrite()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    QFETCH(QString, next);
    // Long enough that the module leaves while its blocks are being sent.
    arguments.replaceInStrings("FILE", firmware("good.bin", 4501, 64));
    const CliRun run = cli(arguments, scenario);
    QCOMPARE(run.exitCode, 5);
    const QString serial = "TCT-2026-000000000001";
    for (const QString& told :
        { "Модуль " + serial + " отключился от шины во время записи прошивки.",
            QString("В модуле может быть только часть прошивки"), next.replace("SERIAL", serial) })
        QVERIFY2(run.errText().contains(told), qPrintable(told + "\n" + run.errText()));
    QVERIFY(erases(1) > 0);
    if (arguments.contains("--each")) {
        QVERIFY2(!run.errText().contains("--resume"), qPrintable(run.errText()));
        return;
    }
    const QJsonObject document = run.json();
    if (!arguments.contains("--all")) {
        QCOMPARE(run.error().value("kind").toString(), QStringLiteral("module-lost"));
        return;
    }
    const QJsonObject failed = document.value("failed").toArray().first().toObject();
    QCOMPARE(failed.value("kind").toString(), QStringLiteral("module-lost"));
    QCOMPARE(failed.value("usbSerial").toString(), serial);
}

// A module that leaves the bus after its backup and before its erase: said as a module that
// left, before the exchange that failed, and with nothing erased.
void tst_CliJoins::moduleLostBeforeTheWrite()
{
    const CliRun run = cli(
        { "flash", firmware("good.bin", 4501, 64), "--yes", "--json" }, "one,fault=unplug@26");
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("module-lost"));
    const QString err = run.errText();
    const qsizetype left = err.indexOf("Модуль TCT-2026-000000000001 отключился от шины.\n");
    QVERIFY2(left >= 0 && left < err.indexOf("Начало записи"), qPrintable(err));
    QVERIFY2(run.errText().contains("Подключите его снова и повторите команду."),
        qPrintable(run.errText()));
    QCOMPARE(erases(1), 0);
}

// Two modules on a line that both run another version than the file's: each one's failure on
// stderr, the advice once, and no line says "written".
void tst_CliJoins::lineFailuresOnStderrExplainedOnce()
{
    const QString file = firmware("liar.bin", 34);
    const CliRun run = cli({ "flash", file, "--yes", "--all" }, "two");
    QCOMPARE(run.exitCode, 6);
    const QString err = run.errText();
    for (const QString serial : { "TCT-2026-000000000001", "TCT-2026-000000000002" })
        QVERIFY2(err.contains(serial + ": "), qPrintable(err));
    // The advice follows the first module's headline, and is told once for both.
    const QStringList lines = err.split('\n');
    int first = 0;
    while (first < lines.size() && !lines[first].startsWith("TCT-2026-"))
        ++first;
    QVERIFY2(first + 1 < lines.size(), qPrintable(err));
    const QString advice = lines[first + 1];
    QVERIFY2(!advice.isEmpty() && !advice.startsWith("TCT-"), qPrintable(err));
    QCOMPARE(err.count(advice), 1);
    QCOMPARE(run.outText().count(advice), 0);
    QVERIFY2(!run.outText().contains("успешно"), run.out.constData());
}

void tst_CliJoins::eachTakesAModuleThatComesBack_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("erased");
    QTest::newRow("failed, then plugged in again")
        << "each=1,again,fault=noanswer@30"
        << QStringList { "ошибка: ", "успешно\tпопытка 2", "Записано: 1 (TCT-2026-000000000001)" }
        << 2; // the failed write had begun; the second one wrote it whole
    QTest::newRow("written, then plugged in again")
        << "each=1,again" << QStringList { "успешно", "Записано: 1 (TCT-2026-000000000001)" } << 1;
}

// One socket, one module taken out and plugged in again: tried again when its write failed (its
// line says so), left alone when it was written; Ctrl+C then ends the run with its summary.
void tst_CliJoins::eachTakesAModuleThatComesBack()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, lines);
    QFETCH(int, erased);
    const CliRun run = cli({ "flash", firmware("good.bin"), "--yes", "--each" }, scenario);
    QCOMPARE(run.exitCode, 0);
    const QStringList shown = run.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(shown.size(), lines.size());
    for (int k = 0; k < lines.size(); ++k)
        QVERIFY2(shown[k].contains(lines[k]), qPrintable(shown[k]));
    QCOMPARE(erases(1), erased);
    if (lines.size() == 2)
        QVERIFY2(run.errText().contains("уже прошит в этом сеансе"), run.err.constData());
}

std::optional<QProcessEnvironment> tst_CliJoins::onSmallDisk(const QString& scenario)
{
    mounted = QDir().mkpath(disk())
        && ::mount("tarsvind-test", QFile::encodeName(disk()).constData(), "tmpfs", 0, "size=1m")
            == 0;
    if (!mounted)
        return std::nullopt;
    QProcessEnvironment environment = CliRun::environment(scenario, folder->path());
    environment.insert("TARSVIND_DATA_DIR", disk() + "/data");
    return environment;
}

bool tst_CliJoins::fill(const QString& path, off_t leave)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray chunk(4096, 'x');
    off_t size = 0;
    ssize_t written = 0;
    while ((written = ::write(fd, chunk.constData(), size_t(chunk.size()))) > 0)
        size += written;
    const bool full = written < 0 && errno == ENOSPC;
    const bool freed = ::ftruncate(fd, size > leave ? size - leave : 0) == 0;
    ::close(fd);
    return full && freed;
}

QList<JournalEntry> tst_CliJoins::journalOn(const QString& data) const
{
    return Journal(data + "/journal-" + MachineId::tag() + ".jsonl").read().entries;
}

// The disk fills up while the firmware is being written: the write's progress and end lines
// still go into the journal, so the next command does not tell a write that ended as cut off.
void tst_CliJoins::diskFilledDuringAWrite()
{
    // The write waits at its first block until the disk is full: an event, not a race.
    const QString go = folder->filePath("go");
    const std::optional<QProcessEnvironment> small = onSmallDisk("one,paced,hold=" + go);
    if (!small)
        QSKIP(qPrintable("no file system of its own for the test: " + QString(strerror(errno))));
    const QProcessEnvironment& environment = *small;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(CLI_PROGRAM, { "flash", firmware("good.bin", 4501, 256), "--yes", "--json" });
    const auto has = [&](JournalEntry::Stage stage) {
        const QList<JournalEntry> lines = journalOn(disk() + "/data");
        return std::any_of(lines.cbegin(), lines.cend(),
            [stage](const JournalEntry& entry) { return entry.stage == stage; });
    };
    QVERIFY(QTest::qWaitFor([&] { return has(JournalEntry::Stage::Started); }, 100000));
    QVERIFY(fill(disk() + "/filler"));
    // The disk was full before the write's end, or the test showed nothing.
    QVERIFY(!has(JournalEntry::Stage::Ended));
    QFile released(go);
    QVERIFY(released.open(QIODevice::WriteOnly));
    released.close();
    QVERIFY(process.waitForFinished(300000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(!err.contains("Journal not written"), qPrintable(err));

    QVERIFY(has(JournalEntry::Stage::Progress));
    const QList<JournalEntry> written = journalOn(disk() + "/data");
    const auto start = std::find_if(written.cbegin(), written.cend(),
        [](const JournalEntry& entry) { return entry.stage == JournalEntry::Stage::Started; });
    QVERIFY(std::any_of(written.cbegin(), written.cend(), [&](const JournalEntry& entry) {
        return entry.id == start->id && entry.stage == JournalEntry::Stage::Ended
            && entry.succeeded;
    }));
    const CliRun next = CliRun::runIn({ "info" }, environment, folder->path());
    QCOMPARE(next.exitCode, 0);
    for (const char* cutOff : { "не закончилась", "не завершилась" })
        QVERIFY2(!(next.errText() + next.outText()).contains(cutOff), next.err.constData());
}

// A disk with room for a write's first line but not for the lines that end it: the write is
// refused before the module is touched, as one without its start line is.
void tst_CliJoins::diskWithoutRoomForAWritesEnd()
{
    const std::optional<QProcessEnvironment> small = onSmallDisk("one");
    if (!small)
        QSKIP(qPrintable("no file system of its own for the test: " + QString(strerror(errno))));
    const QProcessEnvironment& environment = *small;
    // The page's backup is there already; a line or two fit beside it.
    QCOMPARE(CliRun::runIn({ "backup" }, environment, folder->path()).exitCode, 0);
    const QByteArray before
        = CliRun::runIn({ "settings", "--json" }, environment, folder->path()).out;
    QVERIFY(fill(disk() + "/filler", 8192));

    const CliRun set
        = CliRun::runIn({ "set", "--off", "2", "--json" }, environment, folder->path());
    QCOMPARE(set.exitCode, 5);
    QCOMPARE(set.error().value("kind").toString(), QStringLiteral("journal-not-kept"));
    QVERIFY2(set.errText().contains(strerror(ENOSPC)), set.err.constData());
    QCOMPARE(CliRun::runIn({ "settings", "--json" }, environment, folder->path()).out, before);
    for (const JournalEntry& entry : journalOn(disk() + "/data"))
        QVERIFY(entry.stage != JournalEntry::Stage::Started);
}

QTEST_GUILESS_MAIN(tst_CliJoins)
#include "tst_clijoins.moc"
