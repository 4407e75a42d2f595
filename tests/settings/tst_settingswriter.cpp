/*
 * Tests SettingsWriter against a simulated module on the simulated bus. Before each test a fresh
 * module is plugged in and opened in non-blocking mode, and after each test the handle is closed
 * and the bus emptied. The page each test hands to the writer has wrong bytes where its block
 * check goes. The tests then read the Result and the requests the module recorded. save checks the
 * whole begin, write, end sequence and the stored page, and the data-driven failure test checks
 * which error, command and request count come back when the area is refused or a given request
 * faults.
 */
#include "crccalculator.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "settingswriter.h"
#include "simbus.h"
#include "simmodule.h"
#include "simtraffic.h"

#include <QTest>

// The settings page write against a simulated module.
class tst_SettingsWriter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void save();
    void failure_data();
    void failure();

private:
    Result write(const QByteArray& page);

    std::shared_ptr<SimModule> module;
    hid_device* device = nullptr;
    CRCCalculator crc;
};

namespace {

// A page as the session controller hands it over: its block check stale.
QByteArray stalePage()
{
    QByteArray page = ScenarioBuilder::settingsPage(1234, { false, true });
    // Offset 1020 with length 4 covers the last four bytes of the 1024-byte page, where the block
    // check sits; spoiling them means a write can only pass if the writer computes a new check
    // rather than forwarding these bytes.
    page.replace(1020, 4, "\xDE\xAD\xBE\xEF");
    return page;
}

} // namespace

void tst_SettingsWriter::init()
{
    module = SimBus::instance().plugNew();
    device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    QVERIFY(device);
    // hidapi returns 0 on success, so a failure to switch modes stops the test here rather than in
    // the writer.
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
}

void tst_SettingsWriter::cleanup()
{
    hid_close(device);
    SimBus::instance().unplugAll();
    module.reset();
}

Result tst_SettingsWriter::write(const QByteArray& page)
{
    // A new transport and writer are built for every call, so no state carries from one write to
    // the next; only the page's pointer reaches the writer, which must know the length itself.
    HidTransport transport(&crc);
    SettingsWriter writer(transport);
    return writer.write(device, reinterpret_cast<const quint8*>(page.constData()));
}

void tst_SettingsWriter::save()
{
    const QByteArray page = stalePage();
    const QByteArray callersCopy = page;
    const Result result = write(page);

    QCOMPARE(result.error, 0);
    QCOMPARE(result.cmd, quint8(DoneSettingsSaved));
    const QList<SimRequest> requests = module->requests();
    QCOMPARE(SimTraffic::describe(requests),
        QStringList({ SimTraffic::begin(3), SimTraffic::write(0x0800F400), SimTraffic::end(3) }));
    // The block goes out with a fresh check in its last four bytes; the caller's stays as it was.
    QCOMPARE(requests[1].blockCheck, quint16(0));
    // The first 1020 bytes must go out unchanged; only the check in bytes 1020 to 1023 may differ.
    QCOMPARE(requests[1].block.left(1020), page.left(1020));
    QVERIFY(crc.checkBlock32(requests[1].block.constData(), 1024));
    QCOMPARE(page, callersCopy);
    // The module's stored page equals the block it was sent, so the write took effect by the time
    // the writer returned.
    QCOMPARE(module->settingsPage(), requests[1].block);
}

void tst_SettingsWriter::failure_data()
{
    QTest::addColumn<bool>("areaRejected");
    QTest::addColumn<int>("faultAt");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<quint8>("cmd");
    QTest::addColumn<int>("requests");

    // Each row gives whether area AreaSettings is refused, the 0-based request the fault hits (-1
    // for none), and the error, command and request count expected; index 1 is the block write and
    // 2 the close, in the order save checks.
    QTest::newRow("area refused: nothing written")
        << true << -1 << SimFault::None << int(ErrRejected) << quint8(CmdRead) << 1;
    QTest::newRow("sending the block fails")
        << false << 1 << SimFault::WriteError << int(ErrWrite) << quint8(CmdWriteData) << 2;
    QTest::newRow("close refused: no success reported")
        << false << 2 << SimFault::WrongHeader << int(ErrRejected) << quint8(CmdRead) << 3;
}

void tst_SettingsWriter::failure()
{
    QFETCH(bool, areaRejected);
    QFETCH(int, faultAt);
    QFETCH(SimFault, fault);
    QFETCH(int, error);
    QFETCH(quint8, cmd);
    QFETCH(int, requests);

    module->setAreaRejected(AreaSettings, areaRejected);
    // A fault is injected only for rows with a request index, so the refused-area row runs without
    // one.
    if (faultAt >= 0)
        module->injectFault(faultAt, fault);
    const Result result = write(stalePage());
    QCOMPARE(result.error, error);
    QCOMPARE(result.cmd, cmd);
    QCOMPARE(module->requests().size(), requests);
}

QTEST_GUILESS_MAIN(tst_SettingsWriter)
#include "tst_settingswriter.moc"
