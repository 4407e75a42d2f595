#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The demo as a process of its own, signalled as a desktop session or a terminal does. It runs
// from a copy in a temporary folder, so that its working folder, lock and module are its own.
class tst_Signals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idleProgramEndsAtOnce_data();
    void idleProgramEndsAtOnce();
    void firmwareWriteFinishesFirst();

private:
    bool startDemo();
    bool waitForOutput(const QString& text, int timeoutMs = 10000);
    QString ask(const QString& command, const QString& answerStart);
    int finished(int timeoutMs); // exit code, or -1 when it crashed or did not end

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> demo;
    QString output;
};

void tst_Signals::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir(dir->path()).mkpath("tmp"));
    QVERIFY(QDir(dir->path()).mkpath("runtime"));
    QFile::setPermissions(
        dir->filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFile::copy(DEMO_PROGRAM, dir->filePath("tarsvind-demo")));
    QVERIFY(QFile::setPermissions(
        dir->filePath("tarsvind-demo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    output.clear();
}

void tst_Signals::cleanup()
{
    if (demo && demo->state() != QProcess::NotRunning) {
        demo->kill();
        demo->waitForFinished();
    }
    demo.reset();
    dir.reset();
}

bool tst_Signals::startDemo()
{
    demo = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", dir->filePath("tmp"));
    environment.insert("XDG_RUNTIME_DIR", dir->filePath("runtime"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TARSVIND_LANG", "ru"); // the texts looked for are Russian
    demo->setProcessEnvironment(environment);
    demo->start(dir->filePath("tarsvind-demo"), {});
    // Started, and the module identified: its serial number is what the first session shows.
    return demo->waitForStarted() && waitForOutput("[demo] commands:");
}

bool tst_Signals::waitForOutput(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!output.contains(text) && !deadline.hasExpired()) {
        if (!demo->waitForReadyRead(50) && demo->state() == QProcess::NotRunning)
            break;
        output += QString::fromUtf8(demo->readAllStandardOutput());
    }
    output += QString::fromUtf8(demo->readAllStandardOutput());
    return output.contains(text);
}

// The console's answer to the command: the line after it that starts so.
QString tst_Signals::ask(const QString& command, const QString& answerStart)
{
    const int from = output.size();
    demo->write(command.toUtf8() + '\n');
    const QString prefix = "[demo] " + answerStart;
    QDeadlineTimer deadline(50000);
    while (!deadline.hasExpired()) {
        const int at = output.indexOf(prefix, from);
        const int end = at >= 0 ? output.indexOf('\n', at) : -1;
        if (end >= 0)
            return output.mid(at, end - at);
        demo->waitForReadyRead(50);
        output += QString::fromUtf8(demo->readAllStandardOutput());
    }
    return QString();
}

int tst_Signals::finished(int timeoutMs)
{
    if (!demo->waitForFinished(timeoutMs))
        return -1;
    output += QString::fromUtf8(demo->readAllStandardOutput());
    return demo->exitStatus() == QProcess::NormalExit ? demo->exitCode() : -1;
}

void tst_Signals::idleProgramEndsAtOnce_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    QTest::newRow("SIGHUP (logout)") << int(SIGHUP);
}

void tst_Signals::idleProgramEndsAtOnce()
{
    QFETCH(int, signal);
    QVERIFY(startDemo());
    QTest::qWait(1500); // the module identified, the programmer at rest
    QCOMPARE(::kill(pid_t(demo->processId()), signal), 0);
    // No write runs, so nothing is waited for: it ends well under a second on a quiet machine.
    // The bound is ten times that, for a machine busy with other builds; a program that waited
    // for a write's end (tens of seconds) would still miss it.
    QCOMPARE(finished(10000), 0);
    // The lock was let go: the next start is not refused.
    QVERIFY(startDemo());
    QVERIFY(!output.contains("уже запущен"));
}

// Cut in half, a firmware write would leave the module without firmware: the programmer waits
// for it, and ends once every block is written and the area closed.
void tst_Signals::firmwareWriteFinishesFirst()
{
    QVERIFY(startDemo());
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(256);
    const QString file = dir->filePath("demo-workspace/firmware/full-256-blocks.bin");
    QFile image(file);
    // With a car database of its own, so that the write goes on without a question; written
    // first, so that the firmware's area is the last one written.
    const QByteArray bytes
        = ScenarioBuilder::firmwareFile({ ScenarioBuilder::carDatabaseSection(), section });
    QVERIFY(image.open(QIODevice::WriteOnly) && image.write(bytes) == bytes.size());
    image.close();

    QVERIFY(!ask("pace on", "first module paced").isEmpty());
    // A file is checked against the module identified: the information query goes first.
    QTest::qWait(2000);
    QVERIFY(QTest::qWaitFor(
        [&] {
            ask("click 1", "button 1");
            QTest::qWait(700);
            return ask("choose " + file, "").startsWith("[demo] chose");
        },
        100000));
    // Pressed until the write starts (the file is being checked against the module meanwhile),
    // then the write is let go well in, with most of it still to come.
    const QRegularExpression progress("area 0x04, (\\d+) blocks");
    int blocks = 0;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     if (blocks == 0)
                         ask("click 3", "button 3");
                     QTest::qWait(300);
                     const auto match = progress.match(ask("status", "modules"));
                     blocks = match.hasMatch() ? match.captured(1).toInt() : 0;
                     return blocks >= 20;
                 },
                 100000),
        qPrintable(output.right(600)));
    // Well under way, with most of it still to come, whatever the machine's load.
    QVERIFY2(blocks < 256, qPrintable(QString::number(blocks)));
    const pid_t pid = pid_t(demo->processId());
    QCOMPARE(::kill(pid, SIGTERM), 0);
    QTest::qWait(200);
    QCOMPARE(::kill(pid, SIGTERM), 0); // ignored: the write goes on
    QCOMPARE(finished(30000), 0);
    QVERIFY2(output.contains("at exit: modules on the bus: 1")
            && output.contains(
                "first module's last area written: area 0x04, 256 blocks kept, closed"),
        qPrintable(output.right(400)));
    const QString errors = QString::fromUtf8(demo->readAllStandardError());
    QCOMPARE(errors.count(QStringLiteral("пропущен")), 1);
}

QTEST_GUILESS_MAIN(tst_Signals)
#include "tst_signals.moc"
