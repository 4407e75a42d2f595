/*
 * Tests that the controller holds a logind sleep lock while it writes to the module. initTestCase
 * starts a private dbus-daemon once for all tests, exports its address as the system bus, and
 * waits for python3-dbusmock's logind template to register there. init plugs a fresh simulated
 * module and waits until its serial is shown and the controller is idle. inhibitors() reads the
 * locks held now. inhibitCalls() counts the Inhibit calls the mock has logged, which catches a
 * save too short to be seen holding its lock.
 */
#include "bridgestandin.h"
#include "hidwrapper.h"
#include "listobject.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"
#include "sleepinhibitor.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The controller keeps the machine awake while it writes: against python3-dbusmock's logind on
// a private bus that stands in for the system bus.
class tst_HidWrapperInhibitor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void heldThroughAFirmwareWrite();
    void heldThroughASettingsSave();

private:
    QList<QStringList> inhibitors();
    int inhibitCalls();

    QTemporaryDir data;
    QProcess daemon;
    QProcess mock;
    QDBusConnection bus { QString() };
    std::unique_ptr<BridgeStandIn> bridge;
    std::shared_ptr<SimModule> module;
};

static const QString serialShown = QStringLiteral("writeQml serialText text TCT-2026-000000012345");

void tst_HidWrapperInhibitor::initTestCase()
{
    const QString python = QStandardPaths::findExecutable("python3", { "/usr/bin" });
    const QString dbusDaemon = QStandardPaths::findExecutable("dbus-daemon");
    if (dbusDaemon.isEmpty())
        QSKIP("dbus-daemon is not installed (Debian: dbus)");
    if (python.isEmpty() || QProcess::execute(python, { "-c", "import dbusmock" }) != 0)
        QSKIP("python3-dbusmock is not installed");
    QVERIFY(data.isValid());
    // --print-address=1 makes the daemon print its address on stdout, and readLine takes it below.
    // --nofork keeps the daemon as this child process, so kill in cleanupTestCase ends it.
    daemon.start(dbusDaemon, { "--session", "--nofork", "--print-address=1" });
    QVERIFY(daemon.waitForStarted(5000) && daemon.waitForReadyRead(10000));
    const QByteArray address = daemon.readLine().trimmed();
    // Before anything in this process asks for the system bus: Qt takes it from here.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    // This named connection is used for the test's own queries to the mock, and cleanupTestCase
    // disconnects it by the same name.
    bus = QDBusConnection::connectToBus(QString::fromUtf8(address), "mockbus");
    QVERIFY(bus.isConnected());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The mock inherits this address, so its --system registration lands on the private daemon and
    // not on the machine's bus.
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromUtf8(address));
    mock.setProcessEnvironment(environment);
    mock.start(python, { "-m", "dbusmock", "--system", "--template", "logind" });
    QVERIFY(mock.waitForStarted(5000));
    // Any call made before the mock owns the login1 name would get an error reply, so this waits
    // up to 50 seconds for the name.
    QVERIFY(QTest::qWaitFor(
        [&] { return bus.interface()->isServiceRegistered("org.freedesktop.login1"); }, 50000));
}

void tst_HidWrapperInhibitor::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus("mockbus");
    for (QProcess* process : { &mock, &daemon }) {
        process->kill();
        process->waitForFinished(5000);
    }
}

void tst_HidWrapperInhibitor::init()
{
    SimBus::instance().unplugAll();
    bridge = std::make_unique<BridgeStandIn>();
    module = SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
}

void tst_HidWrapperInhibitor::cleanup()
{
    bridge.reset();
    SimBus::instance().unplugAll();
    module.reset();
}

QList<QStringList> tst_HidWrapperInhibitor::inhibitors()
{
    const QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1",
        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "ListInhibitors");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    QList<QStringList> list;
    // An error reply returns an empty list, which the isEmpty checks would read as no lock held.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        argument.beginStructure();
        // Each inhibitor is a struct of four strings and two unsigned ints. The uid and pid are
        // read only to move past them.
        argument >> what >> who >> why >> mode >> uid >> pid;
        argument.endStructure();
        list << QStringList { what, who, why, mode };
    }
    argument.endArray();
    return list;
}

// The mock logs every call; a save is too quick to be caught holding the lock.
int tst_HidWrapperInhibitor::inhibitCalls()
{
    const QDBusMessage call
        = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
              "org.freedesktop.DBus.Mock", "GetMethodCalls")
        << QString("Inhibit");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    // -1 marks a failed query, so it cannot be confused with zero calls. heldThroughASettingsSave
    // requires the baseline to be non-negative.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    int calls = 0;
    argument.beginArray();
    while (!argument.atEnd()) {
        QVariant call;
        argument >> call;
        ++calls;
    }
    argument.endArray();
    return calls;
}

void tst_HidWrapperInhibitor::heldThroughAFirmwareWrite()
{
    QFile file(data.filePath("firmware.bin"));
    const QByteArray image = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(8) });
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(image) == image.size());
    file.close();
    bridge->fileChoices = { file.fileName() };
    bridge->click(1);
    QVERIFY(bridge->waitFor("ldFirmware"));
    QVERIFY(bridge->waitIdle());
    // Loading a firmware file writes nothing, so no lock may be held yet.
    QVERIFY(inhibitors().isEmpty());
    // Pacing slows the module's answers so the write lasts long enough for the lock to be sampled
    // between the first progress line and svFirmware.
    module->setPaced(true);

    bridge->click(3);
    QVERIFY(bridge->waitFor("writeQml btnSaveFirmware percents 0"));
    // The sample is taken mid-write but compared only after pacing is off and the write has ended.
    const QList<QStringList> held = inhibitors();
    QVERIFY(bridge->waitFor("svFirmware"));
    module->setPaced(false);
    QVERIFY(bridge->waitIdle());

    QCOMPARE(held.size(), 1);
    QCOMPARE(held[0],
        QStringList({ "sleep:shutdown:handle-lid-switch", SleepInhibitor::who(),
            SleepInhibitor::defaultReason(), "block" }));
    // The lock is polled for because its release may come after the controller reports idle.
    QVERIFY(QTest::qWaitFor([&] { return inhibitors().isEmpty(); }, 50000));
}

void tst_HidWrapperInhibitor::heldThroughASettingsSave()
{
    // The mock keeps the Inhibit calls of earlier tests in the same run, so only the growth from
    // this baseline counts.
    const int calls = inhibitCalls();
    QVERIFY(calls >= 0);
    bridge->click(4);
    QVERIFY(bridge->waitFor("settings"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(inhibitCalls(), calls); // a read writes nothing
    // Flipping the first setting gives the save a page that differs from what was read.
    bridge->setting(0)->setChecked(!bridge->setting(0)->checked());

    bridge->click(6);
    QVERIFY(bridge->waitFor("svSettings"));
    QVERIFY(bridge->waitIdle());

    // The save made exactly one Inhibit call, and its lock must then be released.
    QCOMPARE(inhibitCalls(), calls + 1);
    QVERIFY(QTest::qWaitFor([&] { return inhibitors().isEmpty(); }, 50000));
}

QTEST_MAIN(tst_HidWrapperInhibitor)
#include "tst_hidwrapper_inhibitor.moc"
