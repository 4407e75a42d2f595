/*
 * Runs SettingsReader against a simulated module on SimBus and checks several outputs: the exact
 * request sequence, the returned Result, the readable and readFailed flags, the car groups handed
 * over and the database progress percentages. init gives each test a fresh module with a settings
 * page and a one-record car database. run builds a HidTransport and a reader over the open device
 * for a single read. Reads use chunks of at most 59 bytes. The 1024-byte page takes 18 of them,
 * and the database takes one at 0x1840 in each 0x2000-byte block of outer flash, plus more while a
 * record continues.
 */
#include "crccalculator.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "settingsreader.h"
#include "simbus.h"
#include "simmodule.h"
#include "simtraffic.h"

#include <QTest>

#include <memory>
#include <optional>
#include <vector>

// The settings page and car database read against a simulated module, traffic and outcome.
class tst_SettingsReader : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void read_data();
    void read();
    void probe();
    void failure_data();
    void failure();
    void recordReading_data();
    void recordReading();
    void erasedFlash();

private:
    std::optional<Result> run(quint8 mode, quint32 outerFlashSize);
    static QStringList settingsPageReads();

    std::shared_ptr<SimModule> module;
    hid_device* device = nullptr;
    CRCCalculator crc;
    // The reader writes both flags through the references given to it in run, and the failure rows
    // compare them afterwards.
    bool readable = false;
    bool readFailed = true;
    // Owns every group the reader hands over, because the callback wraps each raw pointer in a
    // unique_ptr.
    std::vector<std::unique_ptr<CarData>> groups;
    QList<qint32> percents;
};

namespace {

// Text of the single database record; read() expects it to yield two groups.
const QByteArray workedText
    = "0101;0102;0250;\nAlpha;Beta\n02doors;04bonnet\n01central lock\nGamma\n02doors\n\n";

QByteArray resultBytes(const Result& result, int length)
{
    // Copies the first length bytes of the result's data buffer, e.g. 1024 for a settings page.
    return QByteArray(reinterpret_cast<const char*>(result.data), length);
}

} // namespace

void tst_SettingsReader::init()
{
    module = SimBus::instance().plugNew();
    module->setSettingsPage(ScenarioBuilder::settingsPage(250, { true, false, true }));
    ScenarioBuilder::installCarDatabase(*module, { ScenarioBuilder::carRecord(workedText) });
    // Opens the simulated module through the HID API by the protocol's vendor and product ids; a
    // null device fails the test here.
    device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    QVERIFY(device);
    // hid_set_nonblocking returns 0 on success.
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
    // Every read starts from fresh flags, whatever the last one left.
    readable = false;
    readFailed = true;
    groups.clear();
    percents.clear();
}

void tst_SettingsReader::cleanup()
{
    // Closes the device before the module is unplugged from the bus.
    hid_close(device);
    SimBus::instance().unplugAll();
    module.reset();
}

// One read with a fresh transport and reader. Each group lands in groups and each progress value
// in percents.
std::optional<Result> tst_SettingsReader::run(quint8 mode, quint32 outerFlashSize)
{
    HidTransport transport(&crc);
    SettingsReader reader(
        transport, readable, readFailed, [this](CarData* group) { groups.emplace_back(group); });
    reader.setDatabaseProgress([this](qint32 percent) { percents << percent; });
    return reader.read(device, mode, outerFlashSize);
}

QStringList tst_SettingsReader::settingsPageReads()
{
    QStringList reads;
    // 59-byte chunks over the 1024-byte page: 17 full reads cover 1003 bytes, and an 18th reads
    // the last 21.
    for (quint32 done = 0; done < 1024; done += 59)
        reads << SimTraffic::read(Protocol::SettingsAddress + done, qMin(59u, 1024 - done));
    return reads;
}

// withPage and withDatabase say which of the settings page and the car database a mode reads;
// modes 7 and 1 both read both.
void tst_SettingsReader::read_data()
{
    QTest::addColumn<quint8>("mode");
    QTest::addColumn<bool>("withPage");
    QTest::addColumn<bool>("withDatabase");
    QTest::newRow("full read") << quint8(7) << true << true;
    QTest::newRow("any other mode is a full read") << quint8(1) << true << true;
    QTest::newRow("database only") << quint8(2) << false << true;
    QTest::newRow("settings only") << SettingsReader::ReadSettingsOnly << true << false;
}

void tst_SettingsReader::read()
{
    QFETCH(quint8, mode);
    QFETCH(bool, withPage);
    QFETCH(bool, withDatabase);
    // Two blocks: the worked record in block 0 (two chunks: the second holds its trailer),
    // block 1 erased (one chunk).
    const std::optional<Result> result = run(mode, 0x4000);

    QStringList expected;
    if (withPage)
        expected << SimTraffic::begin(3) << settingsPageReads() << SimTraffic::end(3);
    if (withDatabase)
        expected << SimTraffic::begin(2) << SimTraffic::read(0x1840, 59)
                 << SimTraffic::read(0x1840 + 59, 59) << SimTraffic::read(0x3840, 59)
                 << SimTraffic::end(2);
    QCOMPARE(SimTraffic::describe(module->requests()), expected);

    QVERIFY(result.has_value());
    QCOMPARE(result->error, 0);
    QCOMPARE(result->cmd, quint8(DoneSettingsLoaded));
    // When the page is not read, the result's first 1024 bytes are expected to be zero.
    QCOMPARE(resultBytes(*result, 1024), withPage ? module->settingsPage() : QByteArray(1024, 0));
    QCOMPARE(groups.size(), size_t(withDatabase ? 2 : 0));
    // Half the flash after the first block, all of it after the second; nothing without a scan.
    QCOMPARE(percents, withDatabase ? QList<qint32>({ 50, 100 }) : QList<qint32>());
    if (withDatabase) {
        // One field from each group, checking that the worked text was split into the right
        // groups.
        QCOMPARE(groups[0]->names[1], QStringLiteral("Beta"));
        QCOMPARE(groups[1]->numbers[0], quint16(250));
    }
    QVERIFY(readable);
    QVERIFY(!readFailed);
}

void tst_SettingsReader::probe()
{
    // A probe reads only the first page chunk between open and close and returns no Result. It
    // scans no database, even with 0x200000 bytes of flash.
    const std::optional<Result> result = run(SettingsReader::ProbeSettings, 0x200000);
    QVERIFY(!result.has_value());
    QCOMPARE(SimTraffic::describe(module->requests()),
        QStringList({ SimTraffic::begin(3), SimTraffic::read(Protocol::SettingsAddress, 59),
            SimTraffic::end(3) }));
    QVERIFY(readable);
    QVERIFY(!readFailed);
    QVERIFY(groups.empty());
}

// faultAt is the index of the exchange the module spoils, or -1 for none, and requests is how many
// exchanges happened. For every reported fault, requests is faultAt + 1: the read stops at the
// faulting exchange.
void tst_SettingsReader::failure_data()
{
    QTest::addColumn<quint8>("mode");
    QTest::addColumn<bool>("areaRejected");
    QTest::addColumn<int>("faultAt");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<int>("error");
    QTest::addColumn<quint8>("cmd");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("readFailed");
    QTest::addColumn<int>("requests");

    const SimFault none = SimFault::None;
    // Exchanges of a full read: open 0, page reads 1..18, close 19.
    QTest::newRow("probe, area refused: open, read, close, silent")
        << quint8(8) << true << -1 << none << false << 0 << quint8(0) << false << false << 3;
    QTest::newRow("full read, area refused: reported at once")
        << quint8(7) << true << -1 << none << true << int(ErrRejected) << quint8(CmdRead) << true
        << true << 1;
    // In a probe, a refused read answer or close is not reported, and all three exchanges still
    // happen.
    QTest::newRow("probe, refused read answer: carries on")
        << quint8(8) << false << 1 << SimFault::WrongHeader << false << 0 << quint8(0) << false
        << false << 3;
    QTest::newRow("probe, refused close: silent")
        << quint8(8) << false << 2 << SimFault::WrongHeader << false << 0 << quint8(0) << false
        << false << 3;
    QTest::newRow("full read, refused close")
        << quint8(7) << false << 19 << SimFault::WrongHeader << true << int(ErrRejected)
        << quint8(CmdRead) << true << true << 20;
    QTest::newRow("settings only, refused close")
        << SettingsReader::ReadSettingsOnly << false << 19 << SimFault::WrongHeader << true
        << int(ErrRejected) << quint8(CmdRead) << true << true << 20;
    QTest::newRow("probe, bad checksum")
        << quint8(8) << false << 1 << SimFault::BadCrc << true << int(ErrChecksum)
        << quint8(CmdRead) << true << true << 2;
    QTest::newRow("full read, bad checksum")
        << quint8(7) << false << 5 << SimFault::BadCrc << true << int(ErrChecksum)
        << quint8(CmdRead) << true << true << 6;
    // A failed send reports ErrWrite with the command the rows expect: CmdWriteBegin for the open
    // and CmdRead for a read.
    QTest::newRow("probe, sending the open fails: flags stay")
        << quint8(8) << false << 0 << SimFault::WriteError << true << int(ErrWrite)
        << quint8(CmdWriteBegin) << true << false << 1;
    QTest::newRow("full read, sending a read fails: flags stay")
        << quint8(7) << false << 1 << SimFault::WriteError << true << int(ErrWrite)
        << quint8(CmdRead) << true << false << 2;
    QTest::newRow("database, refused open")
        << quint8(2) << false << 0 << SimFault::WrongHeader << true << int(ErrRejected)
        << quint8(CmdRead) << true << false << 1;
    QTest::newRow("database, bad checksum")
        << quint8(2) << false << 1 << SimFault::BadCrc << true << int(ErrChecksum)
        << quint8(CmdRead) << true << false << 2;
}

void tst_SettingsReader::failure()
{
    QFETCH(quint8, mode);
    QFETCH(bool, areaRejected);
    QFETCH(int, faultAt);
    QFETCH(SimFault, fault);
    QFETCH(bool, reported);
    QFETCH(int, error);
    QFETCH(quint8, cmd);
    QFETCH(bool, readable);
    QFETCH(bool, readFailed);
    QFETCH(int, requests);

    module->setAreaRejected(AreaSettings, areaRejected);
    if (faultAt >= 0)
        module->injectFault(faultAt, fault);
    // 0x2000 bytes is a single database block.
    const std::optional<Result> result = run(mode, 0x2000);

    QCOMPARE(result.has_value(), reported);
    if (reported) {
        QCOMPARE(result->error, error);
        QCOMPARE(result->cmd, cmd);
    }
    // this-> picks the members the reader wrote; the fetched locals of the same names hold the
    // expected values.
    QCOMPARE(this->readable, readable);
    QCOMPARE(this->readFailed, readFailed);
    QCOMPARE(module->requests().size(), requests);
    // No row hands over a group, not even the database rows that fail after their first read.
    QVERIFY(groups.empty());
}

void tst_SettingsReader::recordReading_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("groups");

    // 94 bytes of text with one 0xFF inside, so the trailer's FF FF lands in the second chunk.
    QByteArray oneFF = "0101;\nA\n02x\xFFy\n01\n";
    // Pads the text with z's and a closing newline to exactly 94 bytes.
    oneFF += QByteArray(94 - oneFF.size() - 1, 'z') + '\n';
    // An empty array writes nothing, so offset 0x1840 stays erased from the fill in recordReading
    // and one chunk is read.
    QTest::newRow("erased block") << QByteArray() << 1 << 0;
    QTest::newRow("no record") << QByteArray(200, 'a') << 1 << 0;
    QTest::newRow("a single FF does not stop the reading")
        << ScenarioBuilder::carRecord(oneFF) << 2 << 1;
    // Without an end, reading stops at the first chunk past 2102 bytes: 35 chunks reach 2065 and
    // the 36th reaches 2124.
    QTest::newRow("text without end: stops past 2102 bytes")
        << QByteArray("0101;" + QByteArray(3000, 'x')) << 36 << 0;
}

void tst_SettingsReader::recordReading()
{
    QFETCH(QByteArray, block);
    QFETCH(int, reads);
    QFETCH(int, groups);

    // Erases the first two blocks before placing block at 0x1840; run then scans only the first
    // 0x2000 bytes.
    module->writeOuterFlash(0, QByteArray(0x4000, char(0xFF)));
    module->writeOuterFlash(0x1840, block);
    const std::optional<Result> result = run(2, 0x2000);

    QStringList expected { SimTraffic::begin(2) };
    for (int i = 0; i < reads; ++i)
        expected << SimTraffic::read(0x1840 + 59 * quint32(i), 59);
    expected << SimTraffic::end(2);
    QCOMPARE(SimTraffic::describe(module->requests()), expected);
    QCOMPARE(int(this->groups.size()), groups);
    // Even when no record is found, the read ends with DoneSettingsLoaded.
    QVERIFY(result.has_value());
    QCOMPARE(result->cmd, quint8(DoneSettingsLoaded));
}

void tst_SettingsReader::erasedFlash()
{
    module->writeOuterFlash(0, QByteArray(0x200000, char(0xFF)));
    const std::optional<Result> result = run(2, 0x200000);

    QStringList expected { SimTraffic::begin(2) };
    // 0x200000 / 0x2000 = 256 blocks, each found erased after its first chunk.
    for (quint32 block = 0; block < 256; ++block)
        expected << SimTraffic::read(block * 0x2000 + 0x1840, 59);
    expected << SimTraffic::end(2);
    QCOMPARE(SimTraffic::describe(module->requests()), expected);
    QVERIFY(groups.empty());
    QVERIFY(result.has_value());
    QCOMPARE(result->error, 0);
    QCOMPARE(result->cmd, quint8(DoneSettingsLoaded));
    // 256 blocks: every whole percent once, in order.
    QList<qint32> everyPercent;
    // 0 is expected here although a block has already been read, while read() with two blocks
    // expects 50 then 100.
    for (qint32 percent = 0; percent <= 100; ++percent)
        everyPercent << percent;
    QCOMPARE(percents, everyPercent);
}

QTEST_GUILESS_MAIN(tst_SettingsReader)
#include "tst_settingsreader.moc"
