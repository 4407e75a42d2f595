/*
 * Drives the worker's getInfo against a simulated module on the simulated bus, and checks both the
 * exact request traffic and the results emitted through s_getResult. Each test gets a fresh module
 * from init, opened as a nonblocking HID handle. cleanup closes that handle before unplugging. The
 * traffic first walks the outer flash sector by sector until a database line appears, then makes
 * one read higher up for the flash size. It then probes the settings area and ends with the query.
 * The fault rows count exchanges in that same order.
 */
#include "loader.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"
#include "simtraffic.h"

#include <QSignalSpy>
#include <QTest>

// The device information query through the worker's getInfo, against a simulated module.
class tst_DeviceInfoQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void flashSize_data();
    void flashSize();
    void noDatabaseLine();
    void settingsUnreadable();
    void failure_data();
    void failure();

private:
    // Reached through the meta-object by name, so a renamed or non-invokable getOuterFlashSize
    // stops the whole run with qFatal rather than failing to compile.
    static quint32 outerFlashSize(Loader& loader);

    // Shared with the simulated bus; reset in cleanup after unplugAll, so each test starts from a
    // new module.
    std::shared_ptr<SimModule> module;
    hid_device* device = nullptr;
};

namespace {

// The settings exchanges that getInfo makes after the flash walk: open area 3, one 59-byte read at
// the settings address, then close.
const QStringList settingsProbe { SimTraffic::begin(3),
    SimTraffic::read(Protocol::SettingsAddress, 59), SimTraffic::end(3) };

// One car record; installCarDatabase places it in the sector a test names, and the flash walk
// stops there.
QByteArray record() { return ScenarioBuilder::carRecord(QByteArray("0101;\nAlpha\n02\n01\n")); }

} // namespace

void tst_DeviceInfoQuery::initTestCase()
{
    registerResultMetaType();
    registerCarDataMetaType();
}

void tst_DeviceInfoQuery::init()
{
    module = SimBus::instance().plugNew();
    module->setSettingsPage(ScenarioBuilder::settingsPage(101, {}));
    // Opened after plugNew so the bus has a device to enumerate; a failed QVERIFY in init keeps
    // the test function from running.
    device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    QVERIFY(device);
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
}

void tst_DeviceInfoQuery::cleanup()
{
    hid_close(device);
    SimBus::instance().unplugAll();
    module.reset();
}

quint32 tst_DeviceInfoQuery::outerFlashSize(Loader& loader)
{
    quint32 size = 0;
    if (!QMetaObject::invokeMethod(&loader, "getOuterFlashSize", Q_RETURN_ARG(quint32, size)))
        qFatal("getOuterFlashSize is not invokable");
    return size;
}

void tst_DeviceInfoQuery::flashSize_data()
{
    QTest::addColumn<quint32>("moduleSize");
    QTest::addColumn<int>("sector");
    QTest::addColumn<quint32>("detected");
    // moduleSize is what the module really holds and detected is what getOuterFlashSize must
    // report; the row names call the 2 MB module a mirror, and in every row the two agree.
    QTest::newRow("2 MB mirrors, line in sector 0") << 0x200000u << 0 << 0x200000u;
    QTest::newRow("4 MB, line in sector 0") << 0x400000u << 0 << 0x400000u;
    QTest::newRow("2 MB mirrors, line in sector 3") << 0x200000u << 3 << 0x200000u;
    QTest::newRow("4 MB, line in sector 255") << 0x400000u << 255 << 0x400000u;
}

void tst_DeviceInfoQuery::flashSize()
{
    QFETCH(quint32, moduleSize);
    QFETCH(int, sector);
    QFETCH(quint32, detected);
    module->setOuterFlashSize(moduleSize);
    ScenarioBuilder::installCarDatabase(*module, { record() }, sector);

    Loader loader;
    QSignalSpy results(&loader, &Loader::s_getResult);
    loader.getInfo(device);

    QStringList expected { SimTraffic::begin(2) };
    // Probes go 0x2000 apart from 0x1840, up to and including the sector with the line; for sector
    // 3 that is 0x1840, 0x3840, 0x5840, 0x7840, then the extra read at 0x7840 + 0x200000 =
    // 0x207840.
    for (int k = 0; k <= sector; ++k)
        expected << SimTraffic::read(0x1840 + quint32(k) * 0x2000, 59);
    expected << SimTraffic::read(0x1840 + quint32(sector) * 0x2000 + 0x200000, 59)
             << SimTraffic::end(2) << settingsProbe << QStringLiteral("query");
    QCOMPARE(SimTraffic::describe(module->requests()), expected);
    QCOMPARE(outerFlashSize(loader), detected);

    QCOMPARE(results.size(), 1);
    const Result result = results[0][0].value<Result>();
    QCOMPARE(result.error, 0);
    QCOMPARE(result.cmd, quint8(DoneInfo));
    // The first 45 bytes of the result carry the module's info record; the last byte is 0 here,
    // where the settings probe reads.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(result.data), 45), module->infoRecord());
    QCOMPARE(result.data[1023], quint8(0));
}

void tst_DeviceInfoQuery::noDatabaseLine()
{
    // An erased flash: every sector probed, then the read 4 MB up; the query goes on.
    Loader loader;
    QSignalSpy results(&loader, &Loader::s_getResult);
    loader.getInfo(device);

    QStringList expected { SimTraffic::begin(2) };
    // All 256 sectors, from 0x1840 through 0x1FF840, because none holds a line.
    for (quint32 k = 0; k < 256; ++k)
        expected << SimTraffic::read(0x1840 + k * 0x2000, 59);
    expected << SimTraffic::read(0x400000, 59) << SimTraffic::end(2) << settingsProbe
             << QStringLiteral("query");
    QCOMPARE(SimTraffic::describe(module->requests()), expected);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0][0].value<Result>().cmd, quint8(DoneInfo));
}

void tst_DeviceInfoQuery::settingsUnreadable()
{
    ScenarioBuilder::installCarDatabase(*module, { record() });
    module->setAreaRejected(AreaSettings, true);
    Loader loader;
    QSignalSpy results(&loader, &Loader::s_getResult);
    loader.getInfo(device);

    // mid(4) drops the flash walk's four exchanges (open, one probe, the read higher up, close),
    // leaving the refused settings probe followed by the query: an unreadable settings area does
    // not stop it.
    QCOMPARE(SimTraffic::describe(module->requests()).mid(4),
        settingsProbe + QStringList { QStringLiteral("query") });
    QCOMPARE(results.size(), 1);
    const Result result = results[0][0].value<Result>();
    QCOMPARE(result.error, 0);
    QCOMPARE(result.cmd, quint8(DoneInfo));
    // 1 here, where the settings area refuses the probe, against 0 when it reads.
    QCOMPARE(result.data[1023], quint8(1));
}

void tst_DeviceInfoQuery::failure_data()
{
    QTest::addColumn<int>("faultAt");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<QList<int>>("cmds");
    QTest::addColumn<int>("requests");

    // Exchanges with a line in sector 0: begin 0, probe 1, mirror 2, end 3, settings begin 4,
    // settings read 5, settings end 6, query 7.
    QTest::newRow("outer flash refused")
        << 0 << SimFault::WrongHeader << QList<int> { ErrRejected } << QList<int> { CmdRead } << 1;
    // Faults are indexed by exchange and requests counts every exchange the module received, so a
    // row that ends at its fault expects faultAt + 1, as in 2 then 3.
    QTest::newRow("mirror read corrupt")
        << 2 << SimFault::BadCrc << QList<int> { ErrChecksum } << QList<int> { CmdRead } << 3;
    QTest::newRow("settings probe read fails: its report only")
        << 5 << SimFault::BadCrc << QList<int> { ErrChecksum } << QList<int> { CmdRead } << 6;
    // A failure in sending the settings open still yields two reports, ErrWrite and then DoneInfo
    // with error 0, and six exchanges reach the module.
    QTest::newRow("settings probe fails in sending: two reports")
        << 4 << SimFault::WriteError << QList<int> { ErrWrite, 0 }
        << QList<int> { CmdWriteBegin, DoneInfo } << 6;
    QTest::newRow("query answer corrupt")
        << 7 << SimFault::BadCrc << QList<int> { ErrChecksum } << QList<int> { CmdQuery } << 8;
}

void tst_DeviceInfoQuery::failure()
{
    QFETCH(int, faultAt);
    QFETCH(SimFault, fault);
    QFETCH(QList<int>, errors);
    QFETCH(QList<int>, cmds);
    QFETCH(int, requests);

    ScenarioBuilder::installCarDatabase(*module, { record() });
    module->injectFault(faultAt, fault);
    Loader loader;
    QSignalSpy results(&loader, &Loader::s_getResult);
    loader.getInfo(device);

    QList<int> gotErrors;
    QList<int> gotCmds;
    // Each spy entry holds one argument, the Result; collecting errors and cmds in emission order
    // also checks the order of the two reports.
    for (const QList<QVariant>& emitted : results) {
        gotErrors << emitted[0].value<Result>().error;
        gotCmds << emitted[0].value<Result>().cmd;
    }
    QCOMPARE(gotErrors, errors);
    QCOMPARE(gotCmds, cmds);
    QCOMPARE(module->requests().size(), requests);
}

QTEST_GUILESS_MAIN(tst_DeviceInfoQuery)
#include "tst_deviceinfoquery.moc"
