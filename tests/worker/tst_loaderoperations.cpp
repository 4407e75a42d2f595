/*
 * Runs each public slot of the worker Loader end to end against a simulated module holding a
 * settings page and a two-record car database. It checks the signals the slots emit and the
 * traffic the module sees. init plugs the module and installs the database before opening the
 * nonblocking HID handle; cleanup closes the handle and unplugs. One test runs the worker in its
 * own thread with queued delivery. The others call slots directly, so QSignalSpy records emissions
 * synchronously. Firmware input is written through store into a temporary folder owned by the test
 * object.
 */
#include "crccalculator.h"
#include "loader.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"
#include "simtraffic.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// The worker's operations end to end: each slot against a simulated module, with the signals
// it emits.
class tst_LoaderOperations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void slotsInOrder();
    void loadSettingsInWorkerThread();
    void loadSettingsSignals_data();
    void loadSettingsSignals();
    void saveSettings();
    void loadFirmware_data();
    void loadFirmware();
    void saveFirmware_data();
    void saveFirmware();

private:
    // Writes bytes to firmware.bin in dir, overwriting it on each call, and stops the run with
    // qFatal if the open fails or the write is short.
    QString store(const QByteArray& bytes);

    std::shared_ptr<SimModule> module;
    hid_device* device = nullptr;
    // Removed with its contents when the test object is destroyed, after every test has run.
    QTemporaryDir dir;
};

namespace {

// Parsed into two car groups, first named Alpha and then Gamma; together with the second record's
// Иж Юпитер, that makes the three groups loadSettings emits.
const QByteArray workedText
    = "0101;0102;0250;\nAlpha;Beta\n02doors;04bonnet\n01central lock\nGamma\n02doors\n\n";

} // namespace

void tst_LoaderOperations::initTestCase()
{
    registerResultMetaType();
    registerCarDataMetaType();
}

void tst_LoaderOperations::init()
{
    module = SimBus::instance().plugNew();
    module->setSettingsPage(ScenarioBuilder::settingsPage(250, { true }));
    // The second record's name holds "И" (D0 98), which must reach the receiver intact.
    ScenarioBuilder::installCarDatabase(*module,
        { ScenarioBuilder::carRecord(workedText),
            ScenarioBuilder::carRecord(QStringLiteral("0300;\nИж Юпитер\n02\n01\n").toUtf8()) });
    device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    QVERIFY(device);
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
}

void tst_LoaderOperations::cleanup()
{
    hid_close(device);
    SimBus::instance().unplugAll();
    module.reset();
}

QString tst_LoaderOperations::store(const QByteArray& bytes)
{
    const QString name = dir.filePath(QStringLiteral("firmware.bin"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return name;
}

void tst_LoaderOperations::slotsInOrder()
{
    // The session controller reaches the operations by signature.
    QStringList slotNames;
    const QMetaObject& meta = Loader::staticMetaObject;
    // methodOffset skips the methods inherited from QObject, and meta-object order follows
    // declaration order, so the comparison checks both the set of public slots and their order.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
            slotNames << QString::fromLatin1(method.methodSignature());
    }
    QCOMPARE(slotNames,
        QStringList({ "sendData(hid_device*,uchar,quint8*,quint8*,ushort)",
            "readData(hid_device*,uchar,uint)", "loadSettings(hid_device*,uchar)",
            "saveSettings(hid_device*,quint8*)", "loadFirmware(QString)",
            "saveFirmware(hid_device*,QString)", "doNothing()", "getInfo(hid_device*)" }));
}

void tst_LoaderOperations::loadSettingsInWorkerThread()
{
    // As in a command session: the worker in its own thread, everything queued back. Every car
    // group arrives before the result.
    QThread thread;
    // Created without a parent, as moveToThread requires; the deleteLater connection frees it once
    // its thread finishes.
    auto* loader = new Loader;
    loader->moveToThread(&thread);
    connect(&thread, &QThread::finished, loader, &QObject::deleteLater);
    QStringList arrivals;
    QList<Result> results;
    // Connected with this as context, so both lambdas run in the test thread over queued
    // connections; each CarData belongs to the receiver, which deletes it after taking its first
    // name.
    connect(loader, &Loader::s_getCarData, this, [&](CarData* group) {
        arrivals << group->names[0];
        delete group;
    });
    connect(loader, &Loader::s_getResult, this, [&](const Result& result) {
        arrivals << QStringLiteral("result");
        results << result;
    });
    thread.start();
    // Copied into the lambda so the call queued onto the worker thread does not read the test's
    // member.
    hid_device* handle = device;
    QMetaObject::invokeMethod(
        loader, [loader, handle] { loader->loadSettings(handle, 7); }, Qt::QueuedConnection);
    // Waits up to 50 s while spinning the test thread's event loop, which is what delivers the
    // queued signals.
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 50000);
    thread.quit();
    QVERIFY(thread.wait(5000));

    // Queued signals from one thread arrive in emission order, so this shows every group was
    // emitted before the result.
    QCOMPARE(arrivals,
        QStringList({ "Alpha", "Gamma", QStringLiteral("Иж Юпитер"), QStringLiteral("result") }));
    QCOMPARE(results[0].error, 0);
    QCOMPARE(results[0].cmd, quint8(DoneSettingsLoaded));
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(results[0].data), 1024), module->settingsPage());
}

void tst_LoaderOperations::loadSettingsSignals_data()
{
    QTest::addColumn<quint8>("mode");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("results");
    // Mode 2 emits one group per parsed name (Alpha, Gamma, Иж Юпитер) and one result; mode 8
    // emits neither when it succeeds.
    QTest::newRow("database only") << quint8(2) << 3 << 1;
    QTest::newRow("probe: silent on success") << quint8(8) << 0 << 0;
}

void tst_LoaderOperations::loadSettingsSignals()
{
    QFETCH(quint8, mode);
    QFETCH(int, groups);
    QFETCH(int, results);
    Loader loader;
    QSignalSpy cars(&loader, &Loader::s_getCarData);
    QSignalSpy done(&loader, &Loader::s_getResult);
    loader.loadSettings(device, mode);
    QCOMPARE(cars.size(), groups);
    QCOMPARE(done.size(), results);
    // The slot hands each CarData to the receiver, so the test deletes them itself.
    for (const QList<QVariant>& emitted : cars)
        delete emitted[0].value<CarData*>();
    if (results)
        QCOMPARE(done[0][0].value<Result>().cmd, quint8(DoneSettingsLoaded));
}

void tst_LoaderOperations::saveSettings()
{
    // Built with a different number and flags from the page init installed, so the final
    // comparisons prove that the module took the new page.
    QByteArray page = ScenarioBuilder::settingsPage(1234, { false, false, false, false, true });
    Loader loader;
    QSignalSpy done(&loader, &Loader::s_getResult);
    loader.saveSettings(device, reinterpret_cast<quint8*>(page.data()));

    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0][0].value<Result>().error, 0);
    QCOMPARE(done[0][0].value<Result>().cmd, quint8(DoneSettingsSaved));
    // The write, then the page read back once the area is closed.
    const QStringList traffic = SimTraffic::describe(module->requests());
    QCOMPARE(traffic.mid(0, 4),
        QStringList({ SimTraffic::begin(3), SimTraffic::write(0x0800F400), SimTraffic::end(3),
            SimTraffic::begin(3) }));
    // Open, write, close, open, then 18 reads of the 1024-byte page in 59-byte chunks (17 × 59 =
    // 1003, then 21), then close: 23.
    QCOMPARE(traffic.size(), 23);
    QCOMPARE(traffic.last(), SimTraffic::end(3));
    // Both the module's page and the copy in the result equal the page sent, so the result carries
    // the read-back page.
    QCOMPARE(module->settingsPage(), page);
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(done[0][0].value<Result>().data), 1024), page);
}

void tst_LoaderOperations::loadFirmware_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("error");
    QTest::addColumn<quint8>("cmd");
    QTest::newRow("file") << true << 0 << quint8(DoneFirmwareLoaded);
    // A missing file reports ErrFileOpen with CmdRead rather than a Done code.
    QTest::newRow("no file") << false << int(ErrFileOpen) << quint8(CmdRead);
}

void tst_LoaderOperations::loadFirmware()
{
    QFETCH(bool, exists);
    QFETCH(int, error);
    QFETCH(quint8, cmd);
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(1);
    // loadFirmware only reads the file: the check finds devID at bytes 6 to 9 of the result data,
    // and in neither row does the module see a request.
    section.devID = QByteArray("\x53\x12\x34\x56", 4);
    const QString name
        = exists ? store(ScenarioBuilder::firmwareFile({ section })) : dir.filePath("missing.bin");
    Loader loader;
    QSignalSpy done(&loader, &Loader::s_getResult);
    loader.loadFirmware(name);

    QCOMPARE(done.size(), 1);
    const Result result = done[0][0].value<Result>();
    QCOMPARE(result.error, error);
    QCOMPARE(result.cmd, cmd);
    if (exists)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(result.data) + 6, 4), section.devID);
    QVERIFY(module->requests().isEmpty());
}

void tst_LoaderOperations::saveFirmware_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QList<int>>("percents");
    QTest::addColumn<int>("error");
    QTest::addColumn<quint8>("cmd");
    // Three records give 0 before the first, then 33, 66 and 100 (100 × k / 3 with the fraction
    // dropped), then one more 100 at the end; a missing file gives only the 0.
    QTest::newRow("3 records") << true << QList<int> { 0, 33, 66, 100, 100 } << 0
                               << quint8(DoneFirmwareWritten);
    QTest::newRow("no file") << false << QList<int> { 0 } << int(ErrFileOpen)
                             << quint8(CmdWriteData);
}

void tst_LoaderOperations::saveFirmware()
{
    QFETCH(bool, exists);
    QFETCH(QList<int>, percents);
    QFETCH(int, error);
    QFETCH(quint8, cmd);
    const QString name = exists
        ? store(ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(3) }))
        : dir.filePath("missing.bin");
    Loader loader;
    QSignalSpy progress(&loader, &Loader::s_getPercents);
    QSignalSpy done(&loader, &Loader::s_getResult);
    loader.saveFirmware(device, name);

    QList<int> got;
    for (const QList<QVariant>& emitted : progress) {
        // The first argument is 3 in every progress emission, including the missing-file row.
        QCOMPARE(emitted[0].value<quint8>(), quint8(3));
        got << emitted[1].toInt();
    }
    QCOMPARE(got, percents);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0][0].value<Result>().error, error);
    QCOMPARE(done[0][0].value<Result>().cmd, cmd);
}

QTEST_GUILESS_MAIN(tst_LoaderOperations)
#include "tst_loaderoperations.moc"
