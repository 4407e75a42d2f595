/*
 * Runs FirmwareWriter over an HidTransport against a SimModule that init plugs into SimBus and
 * opens with hid_open, and that cleanup closes and unplugs, so every test starts with a fresh
 * module. writeFile writes one stored file and collects each progress percentage. The tests
 * compare SimTraffic::describe of the module's request log with the expected order: an erase
 * bracketed by begin and end of area 2, then each section's blocks inside begin and end of its
 * area. Failure rows inject one fault at a numbered exchange and check the error, command, request
 * count and progress at which the write stops.
 */
#include "crccalculator.h"
#include "firmwarewriter.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"
#include "simtraffic.h"

#include <QTemporaryDir>
#include <QTest>

// The firmware write against a simulated module: traffic, progress and outcome.
class tst_FirmwareWriter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void write_data();
    void write();
    void blocksOnTheWire();
    void failure_data();
    void failure();
    void fileRefused_data();
    void fileRefused();

private:
    Result writeFile(const QString& fileName);
    QString store(const QByteArray& bytes);

    // The simulated module plugged in by init; its request log and areas are checked after each
    // write.
    std::shared_ptr<SimModule> module;
    hid_device* device = nullptr;
    CRCCalculator crc;
    QTemporaryDir dir;
    int files = 0;
    // Percentages passed to the progress callback, in order; cleared in init.
    QList<int> progress;
    FirmwareImage image;
};

namespace {

// The erase runs inside its own begin and end of area 2, before any section is written.
const QStringList eraseBracket { SimTraffic::begin(2), QStringLiteral("erase"),
    SimTraffic::end(2) };

// One write line per block, each address 1024 bytes past the one before.
QStringList writes(quint32 address, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << SimTraffic::write(address + quint32(i) * 1024);
    return lines;
}

} // namespace

void tst_FirmwareWriter::init()
{
    module = SimBus::instance().plugNew();
    device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    QVERIFY(device);
    // Reads on the device must not block, and switching to that mode must succeed.
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
    progress.clear();
}

void tst_FirmwareWriter::cleanup()
{
    hid_close(device);
    SimBus::instance().unplugAll();
    module.reset();
}

QString tst_FirmwareWriter::store(const QByteArray& bytes)
{
    const QString name = dir.filePath(QStringLiteral("firmware%1.bin").arg(++files));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return name;
}

Result tst_FirmwareWriter::writeFile(const QString& fileName)
{
    HidTransport transport(&crc);
    // Each progress report is appended to progress.
    FirmwareWriter writer(transport, [this](qint32 percent) { progress << percent; });
    return writer.write(device, fileName, image);
}

void tst_FirmwareWriter::write_data()
{
    QTest::addColumn<QList<int>>("recordsPerSection");
    QTest::addColumn<QStringList>("traffic");
    QTest::addColumn<QList<int>>("percents");

    const quint32 a = 0x08004000;
    const quint32 b = 0x08040000;
    // Percentages are 100 * done / total in integer arithmetic, reported once before the first
    // block and once more at the end: 1/3 gives 33 and 2/3 gives 66.
    QTest::newRow("3 records") << QList<int> { 3 }
                               << QStringList(eraseBracket + QStringList { SimTraffic::begin(4) }
                                      + writes(a, 3) + QStringList { SimTraffic::end(4) })
                               << QList<int> { 0, 33, 66, 100, 100 };
    // After the 8th block the bracket is closed and reopened even though no block is left, so an
    // empty begin and end pair follows; 100 * 1 / 8 gives 12.
    QTest::newRow("8 records: end, begin, end")
        << QList<int> { 8 }
        << QStringList(eraseBracket + QStringList { SimTraffic::begin(4) } + writes(a, 8)
               + QStringList { SimTraffic::end(4), SimTraffic::begin(4), SimTraffic::end(4) })
        << QList<int> { 0, 12, 25, 37, 50, 62, 75, 87, 100, 100 };
    // Blocks are counted over the whole file: 5 in area 4 and 3 in area 5 make 8, so area 5 is
    // closed and reopened before its last two blocks.
    QTest::newRow("5 + 5 records: the 8th block counts over the file")
        << QList<int> { 5, 5 }
        << QStringList(eraseBracket + QStringList { SimTraffic::begin(4) } + writes(a, 5)
               + QStringList { SimTraffic::end(4), SimTraffic::begin(5) } + writes(b, 3)
               + QStringList { SimTraffic::end(5), SimTraffic::begin(5) } + writes(b + 3 * 1024, 2)
               + QStringList { SimTraffic::end(5) })
        << QList<int> { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100 };
}

void tst_FirmwareWriter::write()
{
    QFETCH(QList<int>, recordsPerSection);
    QFETCH(QStringList, traffic);
    QFETCH(QList<int>, percents);

    QList<SimFirmwareSection> sections;
    sections << ScenarioBuilder::firmwareSection(recordsPerSection[0], 0x08004000, 4);
    if (recordsPerSection.size() > 1)
        sections << ScenarioBuilder::firmwareSection(recordsPerSection[1], 0x08040000, 5);
    const Result result = writeFile(store(ScenarioBuilder::firmwareFile(sections)));

    QCOMPARE(result.error, 0);
    QCOMPARE(result.cmd, quint8(DoneFirmwareWritten));
    QCOMPARE(SimTraffic::describe(module->requests()), traffic);
    QCOMPARE(progress, percents);
    // One erase per write, however many sections there are.
    QCOMPARE(module->eraseCount(), 1);
    for (const SimFirmwareSection& section : sections) {
        QByteArray written;
        for (const SimFirmwareRecord& record : section.records)
            written += record.data;
        // Each area must hold the concatenated data of its section's records.
        QCOMPARE(module->area(section.area), written);
    }
}

void tst_FirmwareWriter::blocksOnTheWire()
{
    // A record with check 0 gets the block CRC-32 in its last four bytes; a record with a check
    // goes out as it is; a short record's block is filled up with zeros, not with the bytes of
    // the block before it.
    SimFirmwareSection full = ScenarioBuilder::firmwareSection(2, 0x08004000, 4);
    full.records[0].blockCheck = 0;
    full.records[1].blockCheck = 0x1234;
    SimFirmwareSection shortRecords;
    shortRecords.area = 5;
    shortRecords.recordSize = 106;
    shortRecords.records = { SimFirmwareRecord { 0x0800A000, QByteArray(100, '\x5A'), 0x0042 } };
    QCOMPARE(writeFile(store(ScenarioBuilder::firmwareFile({ full, shortRecords }))).error, 0);

    QList<SimRequest> blocks;
    for (const SimRequest& request : module->requests()) {
        if (request.cmd == CmdWriteData)
            blocks << request;
    }
    // Only write-data requests count here: one per record, three in all.
    QCOMPARE(blocks.size(), 3);
    QCOMPARE(blocks[0].blockCheck, quint16(0));
    QCOMPARE(blocks[0].block.left(1020), full.records[0].data.left(1020));
    QVERIFY(crc.checkBlock32(blocks[0].block.constData(), 1024));
    QCOMPARE(blocks[1].blockCheck, quint16(0x1234));
    QCOMPARE(blocks[1].block, full.records[1].data);
    QCOMPARE(blocks[2].blockCheck, quint16(0x0042));
    QCOMPARE(blocks[2].block, QByteArray(100, '\x5A') + QByteArray(924, 0));
}

void tst_FirmwareWriter::failure_data()
{
    QTest::addColumn<int>("faultAt");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<quint8>("cmd");
    QTest::addColumn<int>("requests");
    // Progress reported before the fault stopped the write; with no block accepted it stays at the
    // first 0.
    QTest::addColumn<QList<int>>("percents");

    // Exchanges: begin 0, erase 1, end 2, begin 3, blocks 4, 5, 6.
    QTest::newRow("erase not acknowledged: no section written")
        << 1 << SimFault::NoAnswer << int(ErrNoAnswer) << quint8(CmdRead) << 2 << QList<int> { 0 };
    // The first block's send fails: exchanges 0 to 4 were made, five requests in all, and the
    // result names CmdWriteData.
    QTest::newRow("sending a block fails") << 4 << SimFault::WriteError << int(ErrWrite)
                                           << quint8(CmdWriteData) << 5 << QList<int> { 0 };
    // After one accepted block progress has reached 33, and the refused block is the sixth and
    // last request.
    QTest::newRow("second block refused: no end sent")
        << 5 << SimFault::WrongHeader << int(ErrRejected) << quint8(CmdRead) << 6
        << QList<int> { 0, 33 };
}

void tst_FirmwareWriter::failure()
{
    QFETCH(int, faultAt);
    QFETCH(SimFault, fault);
    QFETCH(int, error);
    QFETCH(quint8, cmd);
    QFETCH(int, requests);
    QFETCH(QList<int>, percents);

    // The fault hits the exchange with index faultAt, counted from 0 in the order listed above.
    module->injectFault(faultAt, fault);
    const Result result
        = writeFile(store(ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(3) })));
    QCOMPARE(result.error, error);
    QCOMPARE(result.cmd, cmd);
    QCOMPARE(module->requests().size(), requests);
    QCOMPARE(progress, percents);
}

void tst_FirmwareWriter::fileRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("cannot be opened") << QByteArray();
    // A file of size 8 with only its trailer holds no section and is refused.
    QTest::newRow("no section: nothing erased")
        << ScenarioBuilder::withCrc32Trailer(QByteArray("\x08\x00\x00\x00", 4));
}

void tst_FirmwareWriter::fileRefused()
{
    QFETCH(QByteArray, file);
    // The empty row stands for a path that does not exist.
    const QString name = file.isEmpty() ? dir.filePath("missing.bin") : store(file);
    const Result result = writeFile(name);
    QCOMPARE(result.error, int(ErrFileOpen));
    QCOMPARE(result.cmd, quint8(CmdWriteData));
    // Progress 0 is reported before the file is read, and no request reaches the module.
    QCOMPARE(progress, QList<int> { 0 });
    QVERIFY(module->requests().isEmpty());
}

QTEST_GUILESS_MAIN(tst_FirmwareWriter)
#include "tst_firmwarewriter.moc"
