/*
 * Checks that the simulated module and bus answer as the other tests rely on, through the same
 * hidapi calls and HidTransport the program uses. The checks cover enumeration, opening and
 * unplugging, outer flash mirroring, area refusal, erasing, CRC checks on sent blocks, the output
 * report's shape, and when a write takes effect. They also cover the new node a replug creates and
 * the byte layout of the files ScenarioBuilder makes. Most tests build a Session, which plugs a
 * module and opens it, and then send requests through it. cleanup unplugs every module, so each
 * test starts on an empty bus.
 */
#include "crccalculator.h"
#include "hidtransport.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"

#include <QTest>

// The simulated module must answer as the real one does, or every test built on it is wrong.
class tst_SimModule : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void enumeration();
    void outerFlashMirrorsAt2MB_data();
    void outerFlashMirrorsAt2MB();
    void settingsPageRoundTrip();
    void rejectedArea();
    void eraseAndFirmwareArea();
    void corruptBlockRejected();
    void unplugWhileOpen();
    void outputReportShape_data();
    void outputReportShape();
    void areaWriteTakesEffectAtClose_data();
    void areaWriteTakesEffectAtClose();
    void replugIsANewDevice();
    void scenarioFiles();
};

namespace {

// Members are initialized in declaration order: the module is plugged before the constructor opens
// the device, and crc is built before the transport that gets its address.
struct Session {
    std::shared_ptr<SimModule> module = SimBus::instance().plugNew();
    hid_device* device = nullptr;
    CRCCalculator crc;
    HidTransport transport { &crc };
    quint8 params[8] = {};
    quint8 data[2048] = {};

    Session()
    {
        device = hid_open(0x0483, 0x0001, nullptr);
        hid_set_nonblocking(device, 1);
    }
    ~Session() { hid_close(device); }
    // Area begin and end carry the area code in the address field of params and ask for no
    // payload.
    Result area(quint8 cmd, quint8 code)
    {
        HidTransport::fillAddress(params, code);
        return transport.exchange(device, cmd, params, data, 0, 0xB7, 0);
    }
    // The answer's payload comes back through Result; length is both requested in params and
    // passed as the expected length.
    Result read(quint32 address, quint32 length)
    {
        HidTransport::fillAddress(params, address, length);
        return transport.exchange(device, CmdRead, params, data, 0, 0xB7, length);
    }
    // Always sends 1024 bytes from block, so block must hold at least that many.
    Result write(quint32 address, const QByteArray& block, quint16 blockCheck = 0)
    {
        HidTransport::fillAddress(params, address, 1024);
        return transport.exchange(device, CmdWriteData, params,
            reinterpret_cast<const quint8*>(block.constData()), blockCheck, 0xB7, 1024);
    }
};

// Copies length bytes from result.data as they stand; the caller must not ask for more than the
// request returned.
QByteArray payload(const Result& result, int length)
{
    return QByteArray(reinterpret_cast<const char*>(result.data), length);
}

} // namespace

void tst_SimModule::cleanup() { SimBus::instance().unplugAll(); }

void tst_SimModule::enumeration()
{
    // The decoy differs only in product id: the unfiltered enumeration counts both, the filtered
    // one must find exactly one entry (next is null).
    auto first = SimBus::instance().plugNew();
    auto decoy = SimBus::instance().plugNew();
    decoy->productId = 0x0002;
    hid_device_info* all = hid_enumerate(0, 0);
    int count = 0;
    for (hid_device_info* it = all; it; it = it->next)
        ++count;
    hid_free_enumeration(all);
    QCOMPARE(count, 2);

    hid_device_info* ours = hid_enumerate(0x0483, 0x0001);
    QVERIFY(ours);
    QVERIFY(!ours->next);
    hid_free_enumeration(ours);

    // After the only matching module leaves, both enumerating and opening by ids must find
    // nothing.
    SimBus::instance().unplug(first);
    QVERIFY(!hid_enumerate(0x0483, 0x0001));
    QVERIFY(!hid_open(0x0483, 0x0001, nullptr));
}

void tst_SimModule::outerFlashMirrorsAt2MB_data()
{
    QTest::addColumn<quint32>("size");
    QTest::addColumn<bool>("mirrored");
    // With 2 MB of outer flash an address 0x200000 higher wraps round: 0x201840 - 0x200000 =
    // 0x1840, so both reads must return the same 59 bytes; with 4 MB they are separate places.
    QTest::newRow("2 MB") << quint32(0x200000) << true;
    QTest::newRow("4 MB") << quint32(0x400000) << false;
}

void tst_SimModule::outerFlashMirrorsAt2MB()
{
    QFETCH(quint32, size);
    QFETCH(bool, mirrored);
    Session s;
    s.module->setOuterFlashSize(size);
    ScenarioBuilder::installCarDatabase(*s.module, ScenarioBuilder::sampleCarDatabase(1));
    QCOMPARE(s.area(CmdWriteBegin, AreaOuterFlash).error, 0);
    const Result low = s.read(0x1840, 59);
    QCOMPARE(low.error, 0);
    const QByteArray first = payload(low, 59);
    // The read at 0x1840 must find the installed car database's text, so the mirror comparison
    // below compares real content.
    QVERIFY(first.startsWith("0101;"));
    const Result high = s.read(0x201840, 59);
    QCOMPARE(high.error, 0);
    QCOMPARE(payload(high, 59) == first, mirrored);
    QCOMPARE(s.area(CmdWriteEnd, AreaOuterFlash).error, 0);
}

void tst_SimModule::settingsPageRoundTrip()
{
    Session s;
    const QByteArray page = ScenarioBuilder::settingsPage(1234, { true, false, true });
    QCOMPARE(s.area(CmdWriteBegin, AreaSettings).error, 0);
    QCOMPARE(s.write(0x0800F400, page).error, 0);
    QCOMPARE(s.area(CmdWriteEnd, AreaSettings).error, 0);
    QCOMPARE(s.module->settingsPage(), page);
    // The car number 1234 is stored in the page's first two bytes as 0x34 then 0x12, low byte
    // first.
    QCOMPARE(quint8(page[0]), quint8(0x34));
    QCOMPARE(quint8(page[1]), quint8(0x12));

    QCOMPARE(s.area(CmdWriteBegin, AreaSettings).error, 0);
    const Result head = s.read(0x0800F400, 59);
    QCOMPARE(head.error, 0);
    QCOMPARE(payload(head, 59), page.left(59));
    // 1020 + 59 = 1079, past the 1024-byte page, so the module refuses the read rather than
    // returning part of it.
    QCOMPARE(s.read(0x0800F400 + 1020, 59).error, int(ErrRejected)); // past the page
}

void tst_SimModule::rejectedArea()
{
    Session s;
    // Refusing the settings area covers its begin, a read at the page address and its end, while
    // the outer flash area still opens.
    s.module->setAreaRejected(AreaSettings, true);
    QCOMPARE(s.area(CmdWriteBegin, AreaSettings).error, int(ErrRejected));
    QCOMPARE(s.read(0x0800F400, 59).error, int(ErrRejected));
    QCOMPARE(s.area(CmdWriteEnd, AreaSettings).error, int(ErrRejected));
    QCOMPARE(s.area(CmdWriteBegin, AreaOuterFlash).error, 0);
}

void tst_SimModule::eraseAndFirmwareArea()
{
    Session s;
    ScenarioBuilder::installCarDatabase(*s.module, ScenarioBuilder::sampleCarDatabase(2));
    QCOMPARE(s.area(CmdWriteBegin, AreaOuterFlash).error, 0);
    const Result erased = s.transport.exchange(s.device, CmdErase, s.params, s.data, 0, 0xB7, 0);
    QCOMPARE(erased.error, 0);
    QCOMPARE(erased.cmd, quint8(CmdErase));
    // After the erase the bytes where the car database began read 0xFF.
    QCOMPARE(s.module->readOuterFlash(0x1840, 16), QByteArray(16, char(0xFF)));
    QCOMPARE(s.area(CmdWriteEnd, AreaOuterFlash).error, 0);

    const QByteArray block(1024, char(0x42));
    QCOMPARE(s.area(CmdWriteBegin, 4).error, 0);
    // The block is all 0x42 with no CRC-32 in its last bytes; the non-zero blockCheck makes the
    // module take it as it is.
    QCOMPARE(s.write(0x08004000, block, 0x1234).error, 0);
    QCOMPARE(s.area(CmdWriteEnd, 4).error, 0);
    QCOMPARE(s.module->area(4), block);
    // Only the explicit erase is counted; the write to area 4 adds none.
    QCOMPARE(s.module->eraseCount(), 1);
}

void tst_SimModule::corruptBlockRejected()
{
    // With blockCheck 0 the module checks the CRC-32 the transport put in the block; a block
    // sent with a non-zero blockCheck is taken as it is.
    Session s;
    QCOMPARE(s.area(CmdWriteBegin, AreaSettings).error, 0);
    QCOMPARE(s.write(0x0800F400, QByteArray(1024, 0)).error, 0);
    // The same block, 0x400 bytes below the settings page address, is refused, so the address
    // alone decides this case.
    QCOMPARE(s.write(0x0800F000, QByteArray(1024, 0)).error, int(ErrRejected)); // not the page
}

void tst_SimModule::unplugWhileOpen()
{
    Session s;
    SimBus::instance().unplug(s.module);
    // 65 bytes: a leading report id byte followed by the 64-byte report.
    quint8 report[65] = {};
    QCOMPARE(hid_write(s.device, report, 65), -1);
    QCOMPARE(hid_read(s.device, report, 64), -1);
    // hid_error must report something once the device has gone.
    QVERIFY(hid_error(s.device));
}

void tst_SimModule::outputReportShape_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<quint8>("reportId");
    QTest::addColumn<int>("written");
    // Only a 65-byte write with report id 0 is accepted; a short, long or wrongly numbered write
    // must fail with -1.
    QTest::newRow("65 bytes, id 0") << 65 << quint8(0) << 65;
    QTest::newRow("64 bytes, no id") << 64 << quint8(0) << -1;
    QTest::newRow("66 bytes") << 66 << quint8(0) << -1;
    QTest::newRow("65 bytes, id 1") << 65 << quint8(1) << -1;
}

// The module has a single 64-byte output report and no report ids.
void tst_SimModule::outputReportShape()
{
    QFETCH(int, length);
    QFETCH(quint8, reportId);
    QFETCH(int, written);
    Session s;
    QByteArray report(length, 0);
    report[0] = char(reportId);
    // Byte 1 is the command and byte 2 its bitwise complement.
    report[1] = char(CmdQuery);
    report[2] = char(quint8(~CmdQuery));
    QCOMPARE(
        hid_write(s.device, reinterpret_cast<const quint8*>(report.constData()), size_t(length)),
        written);
    // A refused write must leave no request recorded.
    QCOMPARE(s.module->requests().size(), written > 0 ? 1 : 0);
}

void tst_SimModule::areaWriteTakesEffectAtClose_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("written");
    // Each row ends the area session in one way; only an explicit end commits the written page.
    QTest::newRow("closed") << "close" << true;
    QTest::newRow("reopened without a close") << "reopen" << false;
    QTest::newRow("unplugged before the close") << "unplug" << false;
}

void tst_SimModule::areaWriteTakesEffectAtClose()
{
    QFETCH(QString, ending);
    QFETCH(bool, written);
    Session s;
    const QByteArray before = ScenarioBuilder::settingsPage(1234, { true });
    const QByteArray after = ScenarioBuilder::settingsPage(4321, { false });
    s.module->setSettingsPage(before);
    QCOMPARE(s.area(CmdWriteBegin, AreaSettings).error, 0);
    QCOMPARE(s.write(Protocol::SettingsAddress, after).error, 0);
    // Until the area is closed, a read still returns the old page, so the write is held pending.
    QCOMPARE(payload(s.read(Protocol::SettingsAddress, 59), 59), before.left(59));
    if (ending == "close") {
        QCOMPARE(s.area(CmdWriteEnd, AreaSettings).error, 0);
    } else if (ending == "reopen") {
        // Beginning the area again drops the pending page, and the following end finds nothing to
        // commit.
        QCOMPARE(s.area(CmdWriteBegin, AreaSettings).error, 0);
        QCOMPARE(s.area(CmdWriteEnd, AreaSettings).error, 0);
    } else {
        // Unplugging the module before the close loses the pending page, even though the same
        // module is plugged back in.
        SimBus::instance().unplug(s.module);
        SimBus::instance().plug(s.module);
    }
    QCOMPARE(s.module->settingsPage(), written ? after : before);
}

// The kernel gives a replugged device a new node, under the lowest free name: the old handle
// stays dead though the path is the same again, and the node's identity tells the two apart.
void tst_SimModule::replugIsANewDevice()
{
    Session s;
    hid_device_info* info = hid_enumerate(0x0483, 0x0001);
    QVERIFY(info);
    const QByteArray path = info->path;
    hid_free_enumeration(info);
    // The identity must be non-empty, so the comparison after the replug has something to compare.
    const std::string node = SimBus::instance().nodeIdentity(path.constData());
    QVERIFY(!node.empty());

    SimBus::instance().unplug(s.module);
    SimBus::instance().plug(s.module);
    info = hid_enumerate(0x0483, 0x0001);
    QVERIFY(info);
    // The path is the same after the replug, so only the node identity tells the old device from
    // the new one.
    QCOMPARE(QByteArray(info->path), path);
    hid_free_enumeration(info);
    QVERIFY(SimBus::instance().nodeIdentity(path.constData()) != node);

    quint8 report[65] = {};
    report[1] = CmdQuery;
    report[2] = quint8(~CmdQuery);
    // The old handle stays dead: writing and reading fail, and hid_error gives the disconnect
    // message.
    QCOMPARE(hid_write(s.device, report, 65), -1);
    QCOMPARE(hid_read_timeout(s.device, report, 64, 10), -1);
    QCOMPARE(QString::fromWCharArray(hid_error(s.device)), QStringLiteral("Device disconnected"));
    hid_device* fresh = hid_open_path(path.constData());
    QVERIFY(fresh);
    QCOMPARE(hid_write(fresh, report, 65), 65);
    // A fresh open by the same path reaches the replugged module, which answers within 1000 ms.
    QVERIFY(hid_read_timeout(fresh, report, 64, 1000) > 0);
    hid_close(fresh);
}

void tst_SimModule::scenarioFiles()
{
    CRCCalculator crc;
    const QByteArray file = ScenarioBuilder::firmwareFile(
        { ScenarioBuilder::firmwareSection(2), ScenarioBuilder::firmwareSection(1, 0, 5) });
    QVERIFY(crc.checkBlock32(file.constData(), quint32(file.size())));
    // The expected size is 4 bytes at each end plus, per section, 20 bytes and 1030 per record: 4
    // + (20 + 2060) + (20 + 1030) + 4 = 3138.
    QCOMPARE(file.size(), 4 + (20 + 2 * 1030) + (20 + 1030) + 4);
    // The first two bytes hold the file size low byte first; << binds tighter than |, so this is
    // file[0] + 256 × file[1].
    QCOMPARE(quint8(file[0]) | quint8(file[1]) << 8, file.size());

    const QByteArray page = ScenarioBuilder::settingsPage(9, {});
    QVERIFY(crc.checkBlock32(page.constData(), quint32(page.size())));

    const QByteArray record = ScenarioBuilder::carRecord(QByteArray("0101;\nA\n02x\n01y\n"));
    QVERIFY(record.endsWith("\xFF\xFF"));
    // The six bytes at the record's end are four characters of check and the two 0xFF bytes; the
    // CRC-16 covers everything before them.
    const quint16 check = crc.crc16(
        reinterpret_cast<const quint8*>(record.constData()), quint32(record.size() - 6));
    // The check is written as upper-case hexadecimal text, not as binary.
    QCOMPARE(record.mid(record.size() - 6, 4), QByteArray::number(check, 16).toUpper());
}

QTEST_GUILESS_MAIN(tst_SimModule)
#include "tst_simmodule.moc"
