/*
 * Runs SleepInhibitor against a logind mocked by python3-dbusmock, each test on a dbus-daemon of
 * its own. startBus launches a daemon, records it and the connection name, and keeps the daemon's
 * printed address in busAddress. startMock reads that address, so it must follow the startBus of
 * the same test, and it waits until org.freedesktop.login1 is owned. inhibitors reads logind's
 * list through ListInhibitors, and waitForInhibitors polls that list because a release need not
 * show at once. cleanup disconnects and kills everything recorded, so each test starts clean; the
 * failure tests cover no logind, no bus and an Inhibit that never answers.
 */
#include "sleepinhibitor.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The inhibitor against python3-dbusmock's logind, each on a private bus of its own.
class tst_SleepInhibitor : public QObject {
    Q_OBJECT
private slots:
    // Skips every test of the case when dbus-daemon is missing or /usr/bin/python3 cannot import
    // dbusmock.
    void initTestCase();
    // Runs after each test: drops the named connections it recorded, then kills, reaps and deletes
    // every daemon and mock, so no test sees another's bus.
    void cleanup();

    void heldWhileAcquiredGoneAfterRelease();
    void releasedWhenDestroyed();
    void noLogind();
    void noBus();
    void logindThatDoesNotAnswer();

private:
    // A private bus; its connection is named after the test.
    QDBusConnection startBus(const QString& name);
    // A mock on the bus started last.
    bool startMock(const QDBusConnection& bus, const QStringList& arguments);
    // Calls ListInhibitors on bus and returns one [what, who, why, mode] list per inhibitor; an
    // error reply or a time-out gives an empty list.
    QList<QStringList> inhibitors(const QDBusConnection& bus);
    // Polls inhibitors every 20 ms for up to 50 s and returns true once exactly count are listed.
    bool waitForInhibitors(const QDBusConnection& bus, int count);

    QString python;
    QString dbusDaemon;
    // Address printed by the daemon that startBus started last; startMock hands it to the mock, so
    // a mock always belongs to the newest bus.
    QString busAddress;
    // Daemons and mocks started by the current test, owned here until cleanup deletes them.
    QList<QProcess*> processes;
    QStringList connections;
};

void tst_SleepInhibitor::initTestCase()
{
    // The system's own Python: the mock is a Debian package, not in any other interpreter.
    python = QStandardPaths::findExecutable("python3", { "/usr/bin" });
    dbusDaemon = QStandardPaths::findExecutable("dbus-daemon");
    if (dbusDaemon.isEmpty())
        QSKIP("dbus-daemon is not installed (Debian: dbus)");
    // QProcess::execute returns the interpreter's exit code, which is non-zero when the import
    // fails, and a negative value when the process cannot start.
    if (python.isEmpty() || QProcess::execute(python, { "-c", "import dbusmock" }) != 0)
        QSKIP("python3-dbusmock is not installed");
}

void tst_SleepInhibitor::cleanup()
{
    // disconnectFromBus frees the name, so a later connectToBus with it opens a new connection
    // instead of returning this one.
    for (const QString& name : std::as_const(connections))
        QDBusConnection::disconnectFromBus(name);
    connections.clear();
    for (QProcess* process : std::as_const(processes)) {
        process->kill();
        // Waits up to 5 s for the killed process to end before deleting it.
        process->waitForFinished(5000);
        delete process;
    }
    processes.clear();
}

QDBusConnection tst_SleepInhibitor::startBus(const QString& name)
{
    auto* daemon = new QProcess;
    processes << daemon;
    // --nofork keeps the daemon a child process that cleanup can kill; --print-address=1 writes
    // its address as the first line on standard output.
    daemon->start(dbusDaemon, { "--session", "--nofork", "--print-address=1" });
    // On failure the returned connection is the never-opened name, so isConnected is false; the
    // daemon stays in processes for cleanup.
    if (!daemon->waitForStarted(5000) || !daemon->waitForReadyRead(10000))
        return QDBusConnection(name);
    busAddress = QString::fromUtf8(daemon->readLine()).trimmed();
    connections << name;
    return QDBusConnection::connectToBus(busAddress, name);
}

bool tst_SleepInhibitor::startMock(const QDBusConnection& bus, const QStringList& arguments)
{
    auto* mock = new QProcess;
    processes << mock;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The mock serves the system bus; here that is our private bus.
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", busAddress);
    mock->setProcessEnvironment(environment);
    // --system makes the mock claim its name on the system bus, which the environment above points
    // at the private bus.
    mock->start(python, QStringList { "-m", "dbusmock", "--system" } + arguments);
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for up to 60 s until the name is owned; a mock that exits first, for
    // example on bad arguments, ends the wait with false.
    while (waited.elapsed() < 60000) {
        if (bus.interface()->isServiceRegistered("org.freedesktop.login1"))
            return true;
        if (mock->state() == QProcess::NotRunning)
            return false;
        QTest::qWait(50);
    }
    return false;
}

QList<QStringList> tst_SleepInhibitor::inhibitors(const QDBusConnection& bus)
{
    const QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1",
        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "ListInhibitors");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    QList<QStringList> list;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    // The first argument is an array of six-field structures; uid and pid are read only to move
    // past them.
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        argument.beginStructure();
        argument >> what >> who >> why >> mode >> uid >> pid;
        argument.endStructure();
        list << QStringList { what, who, why, mode };
    }
    argument.endArray();
    return list;
}

bool tst_SleepInhibitor::waitForInhibitors(const QDBusConnection& bus, int count)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 50000) {
        if (inhibitors(bus).size() == count)
            return true;
        QTest::qWait(20);
    }
    return false;
}

void tst_SleepInhibitor::heldWhileAcquiredGoneAfterRelease()
{
    QDBusConnection bus = startBus("held");
    QVERIFY(bus.isConnected());
    QVERIFY(startMock(bus, { "--template", "logind" }));

    SleepInhibitor inhibitor(bus);
    QVERIFY2(inhibitor.acquire(), qPrintable(inhibitor.errorString()));
    QVERIFY(inhibitor.isHeld());
    QVERIFY(inhibitor.acquire()); // taken once, however often asked
    const QList<QStringList> held = inhibitors(bus);
    QCOMPARE(held.size(), 1);
    // logind must list exactly one inhibitor, blocking sleep, shutdown and the lid switch, with
    // the class's own who and default reason.
    QCOMPARE(held[0],
        QStringList({ "sleep:shutdown:handle-lid-switch", SleepInhibitor::who(),
            SleepInhibitor::defaultReason(), "block" }));

    // logind drops the lock when the last copy of its descriptor is closed.
    inhibitor.release();
    QVERIFY(!inhibitor.isHeld());
    QVERIFY(waitForInhibitors(bus, 0));

    // A non-ASCII reason must come back unchanged; value() yields empty strings rather than
    // failing when the list is empty.
    QVERIFY(inhibitor.acquire(QStringLiteral("Запись настроек")));
    QCOMPARE(inhibitors(bus).value(0).value(2), QStringLiteral("Запись настроек"));
}

void tst_SleepInhibitor::releasedWhenDestroyed()
{
    QDBusConnection bus = startBus("destroyed");
    QVERIFY(startMock(bus, { "--template", "logind" }));
    {
        // Leaving this scope destroys the inhibitor while it is still acquired.
        SleepInhibitor inhibitor(bus);
        QVERIFY(inhibitor.acquire());
        QCOMPARE(inhibitors(bus).size(), 1);
    }
    QVERIFY(waitForInhibitors(bus, 0));
}

void tst_SleepInhibitor::noLogind()
{
    QDBusConnection bus = startBus("nologind");
    QVERIFY(bus.isConnected());
    // Told at once that nobody serves logind: with a wait of ten minutes, returning at all shows
    // that the refusal, not the time-out, ended the call.
    SleepInhibitor inhibitor(bus, 600000);
    QVERIFY(!inhibitor.acquire());
    QVERIFY(!inhibitor.isHeld());
    QVERIFY(!inhibitor.errorString().isEmpty());
}

void tst_SleepInhibitor::noBus()
{
    const QString name = "nobus";
    connections << name;
    // The name is recorded so cleanup disconnects it, although the connection never opened.
    QDBusConnection bus = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", name);
    QVERIFY(!bus.isConnected());
    SleepInhibitor inhibitor(bus);
    QVERIFY(!inhibitor.acquire());
    QVERIFY(inhibitor.errorString().startsWith("no system bus"));
}

void tst_SleepInhibitor::logindThatDoesNotAnswer()
{
    QDBusConnection bus = startBus("silent");
    // Without a template the mock only owns the name and serves a bare object with that path and
    // interface.
    QVERIFY(startMock(bus,
        { "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager" }));
    // Adds an Inhibit method that takes four strings and returns a descriptor, and whose Python
    // body sleeps 600 s before it could answer.
    const QDBusMessage addMethod
        = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
              "org.freedesktop.DBus.Mock", "AddMethod")
        << QString() << QString("Inhibit") << QString("ssss") << QString("h")
        << QString("import time; time.sleep(600)");
    // AddMethod itself must return a normal reply within 50 s.
    QCOMPARE(bus.call(addMethod, QDBus::Block, 50000).type(), QDBusMessage::ReplyMessage);

    // The answer would come after ten minutes: returning at all means it was not waited for.
    SleepInhibitor inhibitor(bus, 300);
    QVERIFY(!inhibitor.acquire());
    QVERIFY(!inhibitor.isHeld());
}

QTEST_GUILESS_MAIN(tst_SleepInhibitor)
#include "tst_sleepinhibitor.moc"
