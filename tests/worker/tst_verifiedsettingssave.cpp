#include "crccalculator.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "settingsblock.h"
#include "simbus.h"
#include "simmodule.h"
#include "simtraffic.h"
#include "verifiedsettingssave.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

// The settings save that reads the page back after the module has committed it.
class tst_VerifiedSettingsSave : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void save();
    void failure_data();
    void failure();
    void pageChangedAfterWrite();

private:
    Result save(const QByteArray& block);

    std::shared_ptr<SimModule> module;
    hid_device* device = nullptr;
    CRCCalculator crc;
    bool readable = true;
    bool readFailed = false;
};

namespace {

// A block as the controller hands it over: its block check stale, the transport renews it.
QByteArray staleBlock()
{
    QByteArray block = ScenarioBuilder::settingsPage(1234, { false, true, true });
    block.replace(1020, 4, "\xDE\xAD\xBE\xEF");
    return block;
}

QByteArray pageOf(const Result& result)
{
    return QByteArray(reinterpret_cast<const char*>(result.data), 1024);
}

QStringList pageReads()
{
    QStringList reads;
    for (quint32 done = 0; done < 1024; done += 59)
        reads << SimTraffic::read(Protocol::SettingsAddress + done, qMin(59u, 1024 - done));
    return reads;
}

} // namespace

void tst_VerifiedSettingsSave::init()
{
    module = SimBus::instance().plugNew();
    module->setSettingsPage(ScenarioBuilder::settingsPage(101, {}));
    device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    QVERIFY(device);
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
}

void tst_VerifiedSettingsSave::cleanup()
{
    hid_close(device);
    SimBus::instance().unplugAll();
    module.reset();
}

Result tst_VerifiedSettingsSave::save(const QByteArray& block)
{
    HidTransport transport(&crc);
    VerifiedSettingsSave verifiedSave(transport, readable, readFailed);
    return verifiedSave.run(device, reinterpret_cast<const quint8*>(block.constData()));
}

void tst_VerifiedSettingsSave::save()
{
    const QByteArray block = staleBlock();
    const Result result = save(block);

    QCOMPARE(result.error, 0);
    QCOMPARE(result.cmd, quint8(DoneSettingsSaved));
    // Read back only once the area is closed, when the module has committed the page.
    QCOMPARE(SimTraffic::describe(module->requests()),
        QStringList({ SimTraffic::begin(3), SimTraffic::write(Protocol::SettingsAddress),
            SimTraffic::end(3), SimTraffic::begin(3) })
            + pageReads() + QStringList { SimTraffic::end(3) });
    const QByteArray written
        = VerifiedSettingsSave::writtenPage(reinterpret_cast<const quint8*>(block.constData()));
    QCOMPARE(written.left(1020), block.left(1020));
    QVERIFY(SettingsBlock::isIntact(written));
    QCOMPARE(module->settingsPage(), written);
    QCOMPARE(pageOf(result), written);
}

void tst_VerifiedSettingsSave::failure_data()
{
    QTest::addColumn<int>("faultAt");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<quint8>("cmd");
    QTest::addColumn<int>("requests");

    // Exchanges: write open 0, block 1, close 2; read-back open 3, page reads 4..21, close 22.
    QTest::newRow("write refused: nothing is read back")
        << 0 << SimFault::WrongHeader << int(ErrRejected) << quint8(CmdRead) << 1;
    QTest::newRow("close of the write unanswered: nothing is read back")
        << 2 << SimFault::NoAnswer << int(ErrNoAnswer) << quint8(CmdRead) << 3;
    QTest::newRow("read-back refused")
        << 3 << SimFault::WrongHeader << int(ErrRejected) << quint8(CmdRead) << 4;
    QTest::newRow("read-back chunk corrupt")
        << 10 << SimFault::BadCrc << int(ErrChecksum) << quint8(CmdRead) << 11;
    QTest::newRow("read-back close refused")
        << 22 << SimFault::WrongHeader << int(ErrRejected) << quint8(CmdRead) << 23;
}

void tst_VerifiedSettingsSave::failure()
{
    QFETCH(int, faultAt);
    QFETCH(SimFault, fault);
    QFETCH(int, error);
    QFETCH(quint8, cmd);
    QFETCH(int, requests);
    module->injectFault(faultAt, fault);

    const Result result = save(staleBlock());

    QCOMPARE(result.error, error);
    QCOMPARE(result.cmd, cmd);
    QCOMPARE(module->requests().size(), requests);
}

// The module acknowledges the whole write, yet holds another page afterwards: the save is a
// failure, and it carries the page the module really holds.
void tst_VerifiedSettingsSave::pageChangedAfterWrite()
{
    const QByteArray other = ScenarioBuilder::settingsPage(4321, { true });
    // The close's answer is held back, so the page can be changed after the module took the
    // write and before the host reads it back.
    module->injectFault(2, SimFault::Delay, 300);
    Result result;
    std::thread saving([this, &result] { result = save(staleBlock()); });
    QElapsedTimer waited;
    waited.start();
    while (module->exchangeCount() < 3 && waited.elapsed() < 5000)
        QThread::msleep(1);
    module->setSettingsPage(other);
    saving.join();

    QCOMPARE(module->exchangeCount(), 23);
    QCOMPARE(result.error, int(ErrVerify));
    QCOMPARE(result.cmd, quint8(CmdRead));
    QCOMPARE(pageOf(result), other);
}

QTEST_GUILESS_MAIN(tst_VerifiedSettingsSave)
#include "tst_verifiedsettingssave.moc"
