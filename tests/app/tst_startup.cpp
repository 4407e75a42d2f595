/*
 * Runs the start-up probe as separate processes and checks the lines it prints on standard output.
 * Each process runs on the offscreen Qt platform, with TMPDIR, XDG_RUNTIME_DIR and TARSVIND_LANG
 * set for that start. Start wraps one process: its constructor launches it, waitForLine gathers
 * output until a line appears or ten seconds pass, quit asks it to close through standard input,
 * and finish collects the exit code. init gives every test row a fresh temporary tree, so no lock
 * carries over from one row to the next. starts drives the single-copy guard through earlier runs,
 * a crash, a missing temp folder and a planted link, while speaksTheChosenLanguage checks how the
 * language is chosen.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// These are the exact lines the probe prints: a refusal box, a critical box, or the window title
// once it runs. The Russian texts are the default, and the English ones are expected when
// TARSVIND_LANG or --lang is set to en.
const QString warningBox = QStringLiteral(
    "BOX 2|Ошибка!|Один экземпляр данного приложения уже запущен!|Закройте лишние копии "
    "приложения и попробуйте еще раз");
const QString criticalBox = QStringLiteral(
    "BOX 3|Ошибка!|Непредвиденная ошибка чтения/записи|Попробуйте перезапустить приложение");
const QString mainWindowShown = QStringLiteral("RUNNING Программатор Tarsvind CAN");
const QString englishWarningBox = QStringLiteral(
    "BOX 2|Error!|Another copy of this application is already running!|Close the other copies "
    "of the application and try again");
const QString englishWindowShown = QStringLiteral("RUNNING Tarsvind CAN Programmer");
const QString iconOfEverySize = QStringLiteral("ICON 7");

// One start of the programmer (the probe build of it) with its own temporary directories.
class Start {
public:
    // `language` goes into TARSVIND_LANG; the texts looked for are Russian unless told.
    Start(const QString& tempDir, const QString& runtimeDir, const QString& language = "ru",
        const QStringList& arguments = {})
    {
        // Copies the whole caller environment and overrides only four variables; the offscreen
        // platform lets the GUI start without a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", tempDir);
        environment.insert("XDG_RUNTIME_DIR", runtimeDir);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TARSVIND_LANG", language);
        process.setProcessEnvironment(environment);
        // QProcess::start is asynchronous, so the probe's output is only seen later through
        // waitForLine or finish.
        process.start(STARTUP_PROBE, arguments);
    }
    ~Start()
    {
        // Kills a probe that a failed check left running, then waits so it is reaped before the
        // temporary tree is deleted.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Output is appended across calls, so each later wait searches everything printed so far, not
    // just what arrived since the last call.
    bool waitForLine(const QString& line)
    {
        QDeadlineTimer deadline(10000);
        while (!output.contains(line) && !deadline.hasExpired()) {
            // Polls in 100 ms steps. When nothing arrived and the process has ended, no more
            // output can come, so the loop stops early instead of running out the deadline.
            if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
                break;
            output += QString::fromUtf8(process.readAllStandardOutput());
        }
        // Picks up bytes that arrived between the last poll and the loop's exit, so a line printed
        // just before the process ended is not missed.
        output += QString::fromUtf8(process.readAllStandardOutput());
        return output.contains(line);
    }
    int finish() // the exit code; -1 when it crashed or did not end
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(10000))
            return -1;
        output += QString::fromUtf8(process.readAllStandardOutput());
        // A crash or a kill gives CrashExit, which is reported as -1 rather than as whatever exit
        // code was left behind.
        const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // The probe inherits the environment, sanitizer options included: a leak or an error
        // it reports ends it with a non-zero code, and its report is what tells why.
        if (code != 0)
            qWarning("start-up probe's errors:\n%s", process.readAllStandardError().constData());
        return code;
    }
    void quit() { process.write("quit\n"); }
    void crash()
    {
        // On Unix QProcess::kill sends SIGKILL, so the probe gets no chance to remove its lock;
        // the wait that follows reaps it.
        process.kill();
        process.waitForFinished();
    }
    bool running() const { return process.state() == QProcess::Running; }

    QProcess process;
    QString output;
};

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void starts_data();
    void starts();
    void speaksTheChosenLanguage_data();
    void speaksTheChosenLanguage();

private:
    // Held by pointer so init can replace it for each row, which deletes the previous row's tree
    // along with any locks in it.
    std::unique_ptr<QTemporaryDir> scratch;
    QString tempDir, runtimeDir, lockPath;
};

void TestStartUp::init()
{
    scratch = std::make_unique<QTemporaryDir>();
    tempDir = scratch->filePath("tmp");
    runtimeDir = scratch->filePath("run");
    QVERIFY(QDir().mkpath(tempDir));
    QVERIFY(QDir().mkdir(runtimeDir));
    // The XDG base directory rules require the runtime folder to be owned by the user with access
    // mode 0700.
    QVERIFY(QFile::setPermissions(
        runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    lockPath = tempDir + "/ZODeze_lock.tmp";
}

void TestStartUp::starts_data()
{
    QTest::addColumn<QString>("before"); // what happened before the start under test
    QTest::addColumn<QString>("expected"); // the line the start must print

    QTest::newRow("first start") << "" << mainWindowShown;
    QTest::newRow("second start while the first runs") << "running" << warningBox;
    QTest::newRow("start after a normal exit") << "exited" << mainWindowShown;
    QTest::newRow("start after a crash") << "crashed" << mainWindowShown;
    QTest::newRow("missing temporary directory") << "no temp" << criticalBox;
    QTest::newRow("symlink planted at the lock path") << "symlink" << mainWindowShown;
}

void TestStartUp::starts()
{
    QFETCH(QString, before);
    QFETCH(QString, expected);

    std::unique_ptr<Start> first;
    // Only these three cases launch a first copy, and each waits for its window so the guard is
    // really taken before anything else happens.
    if (before == "running" || before == "exited" || before == "crashed") {
        first = std::make_unique<Start>(tempDir, runtimeDir);
        QVERIFY2(first->waitForLine(mainWindowShown), qPrintable(first->output));
        if (before == "exited") {
            first->quit();
            QCOMPARE(first->finish(), 0);
        } else if (before == "crashed") {
            // The killed first copy leaves its lock behind; expecting the main window shows that a
            // leftover lock does not refuse the next start.
            first->crash();
        }
    }
    const QString target = scratch->filePath("precious.txt");
    // The link points at a file with known contents, so the test can tell afterwards whether the
    // start wrote through the link.
    if (before == "symlink") {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep me") == 7);
        file.close();
        QVERIFY(QFile::link(target, lockPath));
    }
    // Pointing TMPDIR at a folder that does not exist makes the lock impossible to create, and the
    // probe must answer that with the critical box.
    const QString temp = before == "no temp" ? scratch->filePath("missing") : tempDir;

    Start start(temp, runtimeDir);
    QVERIFY2(start.waitForLine(expected), qPrintable(start.output));
    // The main window gets it after its first frame, a refusal box before it shows.
    QVERIFY2(start.waitForLine(iconOfEverySize), qPrintable(start.output));
    // Only a shown window keeps running and needs quit. A refused start ends by itself, and both
    // kinds must exit with 0.
    if (expected == mainWindowShown) {
        QVERIFY(start.running());
        start.quit();
    }
    QCOMPARE(start.finish(), 0);
    // GUARD PASSED must appear exactly when the window showed, and a single box line exactly when
    // it did not.
    QCOMPARE(start.output.contains("GUARD PASSED"), expected == mainWindowShown);
    QCOMPARE(start.output.count("BOX"), expected == mainWindowShown ? 0 : 1);

    if (before == "running") {
        // The first copy goes on, holding its lock, and ends normally.
        QVERIFY(first->running());
        QVERIFY(QFileInfo::exists(lockPath));
        first->quit();
        QCOMPARE(first->finish(), 0);
    }
    if (before == "symlink") {
        // The link and its target's seven bytes must be left as they were, and the lock is
        // expected in the runtime folder instead.
        QVERIFY(QFileInfo(lockPath).isSymLink());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
        QVERIFY(QFileInfo::exists(runtimeDir + "/ZODeze_lock.tmp"));
    } else if (expected == mainWindowShown) {
        // The lock file stays, empty, after the run.
        QCOMPARE(QFileInfo(lockPath).size(), 0);
    }
}

void TestStartUp::speaksTheChosenLanguage_data()
{
    QTest::addColumn<QString>("variable"); // TARSVIND_LANG
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("refusal");

    // The three rows cover the variable alone, a separate --lang argument overriding the variable,
    // and the --lang=value form.
    QTest::newRow("English by the variable") << "en" << QStringList() << englishWindowShown
                                             << englishWarningBox;
    QTest::newRow("the argument wins over the variable")
        << "ru" << QStringList { "--lang", "en" } << englishWindowShown << englishWarningBox;
    QTest::newRow("Russian by the argument")
        << "en" << QStringList { "--lang=ru" } << mainWindowShown << warningBox;
}

// The window title and the refusal of a second copy, both made before and after the guard.
void TestStartUp::speaksTheChosenLanguage()
{
    QFETCH(QString, variable);
    QFETCH(QStringList, arguments);
    QFETCH(QString, window);
    QFETCH(QString, refusal);

    // Both copies share the same temporary folders, so the second meets the first one's lock and
    // must refuse in the same language.
    Start first(tempDir, runtimeDir, variable, arguments);
    QVERIFY2(first.waitForLine(window), qPrintable(first.output));
    Start second(tempDir, runtimeDir, variable, arguments);
    QVERIFY2(second.waitForLine(refusal), qPrintable(second.output));
    QCOMPARE(second.finish(), 0);
    first.quit();
    QCOMPARE(first.finish(), 0);
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
