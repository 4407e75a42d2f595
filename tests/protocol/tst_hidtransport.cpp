/*
 * Checks how HidTransport frames requests into 65-byte HID reports and parses answers, against a
 * SimModule that init plugs into SimBus and opens with hid_open. A request starts with the command
 * and a second byte, then the parameters the command's shape takes and, where the shape has one, a
 * CRC-16 low byte first; a block write adds 1024 data bytes and a check. Answers start with A9 56
 * and an echoed command, which decides the payload length and its CRC-16 check, whatever the
 * provisional code was. Other tests cover answers split over reports, slow or lost modules, and
 * the static helpers cmdType and fillAddress.
 */
#include "crccalculator.h"
#include "hidtransport.h"
#include "protocolcodes.h"
#include "simbus.h"
#include "simmodule.h"

#include <QTest>

#include <cstring>

// The transport against a simulated module reached through the hidapi stand-in.
class tst_HidTransport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void requestOnTheWire_data();
    void requestOnTheWire();
    void blockRequest_data();
    void blockRequest();
    void answer_data();
    void answer();
    void answerSplitOverReports_data();
    void answerSplitOverReports();
    void answerLongerThanBuffer();
    void slowAnswer_data();
    void slowAnswer();
    void lostModule_data();
    void lostModule();
    void cmdType_data();
    void cmdType();
    void fillAddress();

private:
    // Plugged in by init and unplugged in cleanup; it logs the reports written to it and plays
    // back pushed answers and injected faults.
    std::shared_ptr<SimModule> module;
    hid_device* device = nullptr;
    CRCCalculator crc;
};

// Each value is cut to one byte.
static QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// Appends the CRC-16 of payload only, low byte first; head is not covered by it.
static QByteArray withCrc16(const QByteArray& head, const QByteArray& payload)
{
    CRCCalculator crc;
    const quint16 check
        = crc.crc16(reinterpret_cast<const quint8*>(payload.constData()), quint32(payload.size()));
    return head + payload + char(check & 0xFF) + char(check >> 8);
}

void tst_HidTransport::init()
{
    module = SimBus::instance().plugNew();
    device = hid_open(0x0483, 0x0001, nullptr);
    QVERIFY(device);
    // Reads on the device must return at once.
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
}

void tst_HidTransport::cleanup()
{
    hid_close(device);
    SimBus::instance().unplugAll();
    module.reset();
}

void tst_HidTransport::requestOnTheWire_data()
{
    QTest::addColumn<quint8>("cmd");
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QByteArray>("request");
    // For B6 only the two command bytes go out; for B2 only the first parameter byte follows, then
    // FD, and the other seven are dropped.
    QTest::newRow("bare erase") << quint8(0xB6) << QByteArray(8, 0) << bytes({ 0xB6, 0x49 });
    QTest::newRow("area byte") << quint8(0xB2) << bytes({ 2, 0, 0, 0, 0, 0, 0, 0 })
                               << bytes({ 0xB2, 0x4D, 0x02, 0xFD });
    // All eight parameter bytes go out, then their CRC-16 0x51CE low byte first, the value the CRC
    // test has for the same bytes.
    QTest::newRow("read request") << quint8(0xB7) << bytes({ 0x40, 0x18, 0, 0, 0x3B, 0, 0, 0 })
                                  << bytes({ 0xB7, 0x48, 0x40, 0x18, 0x00, 0x00, 0x3B, 0x00, 0x00,
                                         0x00, 0xCE, 0x51 });
    // B5 sends only the command bytes, even with non-zero parameters.
    QTest::newRow("unknown command is bare")
        << quint8(0xB5) << QByteArray(8, 0x55) << bytes({ 0xB5, 0x4A });
}

void tst_HidTransport::requestOnTheWire()
{
    QFETCH(quint8, cmd);
    QFETCH(QByteArray, params);
    QFETCH(QByteArray, request);
    HidTransport transport(&crc);
    const Result sent = transport.sendData(
        device, cmd, reinterpret_cast<const quint8*>(params.constData()), nullptr, 0);
    QCOMPARE(sent.error, int(ResultOk));
    QCOMPARE(sent.cmd, cmd);

    const QList<QByteArray> reports = module->writtenReports();
    QCOMPARE(reports.size(), 1);
    // A report is 65 bytes: a zero report ID, then the request, padded with zeros.
    QByteArray expected(65, 0);
    expected.replace(1, request.size(), request);
    QCOMPARE(reports[0].toHex(' '), expected.toHex(' '));
}

void tst_HidTransport::blockRequest_data()
{
    QTest::addColumn<quint16>("blockCheck");
    QTest::newRow("transport fills the CRC-32") << quint16(0);
    QTest::newRow("caller's check passed through") << quint16(0x1234);
}

void tst_HidTransport::blockRequest()
{
    QFETCH(quint16, blockCheck);
    quint8 data[1024];
    for (int i = 0; i < 1024; ++i)
        data[i] = quint8(i * 7);
    quint8 copy[1024];
    std::memcpy(copy, data, sizeof data);
    // The first four bytes are the address 0x0800F400, low byte first; the request carries them
    // but not AA BB CC DD.
    const quint8 params[8] = { 0x00, 0xF4, 0x00, 0x08, 0xAA, 0xBB, 0xCC, 0xDD };

    HidTransport transport(&crc);
    QCOMPARE(
        transport.sendData(device, CmdWriteData, params, data, blockCheck).error, int(ResultOk));
    QVERIFY(std::memcmp(copy, data, sizeof data) == 0); // the caller's block is left alone

    const QList<QByteArray> reports = module->writtenReports();
    // 2 command, 4 address, 1024 data, 2 check and 2 CRC bytes make 1034, which fill 17 reports of
    // 64.
    QCOMPARE(reports.size(), 17);
    QByteArray request;
    for (const QByteArray& report : reports) {
        QCOMPARE(report.size(), 65);
        QCOMPARE(report[0], char(0));
        request += report.mid(1);
    }
    // The 17th report holds the last 10 request bytes and 54 zero bytes.
    QCOMPARE(request.mid(1034), QByteArray(54, 0));
    QCOMPARE(request.left(6).toHex(' '), QByteArray("b3 4c 00 f4 00 08"));

    QByteArray expectedData(reinterpret_cast<const char*>(data), 1024);
    // With check 0 the transport writes the CRC-32 of the first 1020 data bytes over the last
    // four, low byte first, in its own copy of the block.
    if (blockCheck == 0) {
        const quint32 check = crc.crc32(expectedData.constData(), 1020);
        for (int i = 0; i < 4; ++i)
            expectedData[1020 + i] = char(quint8(check >> (8 * i)));
    }
    QCOMPARE(request.mid(6, 1024), expectedData);
    QCOMPARE(quint8(request[1030]), quint8(blockCheck));
    QCOMPARE(quint8(request[1031]), quint8(blockCheck >> 8));
    // The CRC-16 covers everything after the two command bytes: 4 address, 1024 data and 2 check
    // bytes, 1030 in all.
    const quint16 check16
        = crc.crc16(reinterpret_cast<const quint8*>(request.constData()) + 2, 1030);
    QCOMPARE(quint8(request[1032]), quint8(check16));
    QCOMPARE(quint8(request[1033]), quint8(check16 >> 8));
}

void tst_HidTransport::answer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<quint8>("provisional");
    QTest::addColumn<quint32>("length");
    QTest::addColumn<int>("error");
    QTest::addColumn<quint8>("cmd");
    QTest::addColumn<QByteArray>("data"); // expected start of Result::data

    // Left in Result::data by the earlier answer that answer() reads first; rows that expect it
    // show that nothing was copied.
    const QByteArray untouched(8, char(0x5A));
    const QByteArray payload59 = QByteArray("0101;0102;0250;\nAlpha;Beta\n").leftJustified(59, 'x');
    const QByteArray info
        = QByteArray("\x01\x02\x22\x00\x00\x00T\x01\x02\x03", 10).leftJustified(45, '#');

    // A B3 echo is an acknowledgement with no payload, whatever length was asked for; the echo
    // becomes the result's command.
    QTest::newRow("acknowledgement to a read")
        << bytes({ 0xA9, 0x56, 0xB3 }) << quint8(0xB7) << 1024u << 0 << quint8(0xB3) << untouched;
    // With length 0 the two bytes after the echo must equal the CRC-16 of no bytes, 0xFFFF.
    QTest::newRow("length 0 with FF FF") << bytes({ 0xA9, 0x56, 0xB7, 0xFF, 0xFF }) << quint8(0xB7)
                                         << 0u << 0 << quint8(0xB7) << untouched;
    QTest::newRow("length 0 without FF FF")
        << bytes({ 0xA9, 0x56, 0xB7, 0x12, 0x34 }) << quint8(0xB7) << 0u << int(ErrChecksum)
        << quint8(0xB7) << untouched;
    QTest::newRow("59-byte read") << withCrc16(bytes({ 0xA9, 0x56, 0xB7 }), payload59)
                                  << quint8(0xB7) << 59u << 0 << quint8(0xB7) << payload59;
    QByteArray badRead = withCrc16(bytes({ 0xA9, 0x56, 0xB7 }), payload59);
    // Byte 62 is the low CRC byte, after 3 header and 59 payload bytes.
    badRead[62] = char(quint8(badRead[62]) ^ 1);
    // The payload is still copied even though the check then fails.
    QTest::newRow("read with bad CRC keeps the payload")
        << badRead << quint8(0xB7) << 59u << int(ErrChecksum) << quint8(0xB7) << payload59;
    // A B1 echo carries a 45-byte record with its CRC-16, not the 59 bytes asked for.
    QTest::newRow("information record") << withCrc16(bytes({ 0xA9, 0x56, 0xB1 }), info)
                                        << quint8(0xB1) << 59u << 0 << quint8(0xB1) << info;
    QByteArray badInfo = withCrc16(bytes({ 0xA9, 0x56, 0xB1 }), info);
    // Byte 48 is the low CRC byte, after 3 header and 45 record bytes.
    badInfo[48] = char(quint8(badInfo[48]) ^ 0x80);
    QTest::newRow("information record with bad CRC")
        << badInfo << quint8(0xB1) << 59u << int(ErrChecksum) << quint8(0xB1) << info;
    // Asked for 0 bytes of a B7 answer, the B1 echo still yields the 45-byte record.
    QTest::newRow("echo decides the shape, not the provisional code")
        << withCrc16(bytes({ 0xA9, 0x56, 0xB1 }), info) << quint8(0xB7) << 0u << 0 << quint8(0xB1)
        << info;
    // On a bad header the result keeps the provisional code, B1 here, not the B7 in the answer.
    QTest::newRow("wrong second header byte") << bytes({ 0xA9, 0x00, 0xB7 }) << quint8(0xB1) << 59u
                                              << int(ErrRejected) << quint8(0xB1) << untouched;
    QTest::newRow("wrong first header byte") << bytes({ 0x00, 0x56, 0xB3 }) << quint8(0xB7) << 0u
                                             << int(ErrRejected) << quint8(0xB7) << untouched;
    // 1025 is one byte more than a block, refused even though the answer itself is well formed.
    QTest::newRow("read length above a block is refused")
        << withCrc16(bytes({ 0xA9, 0x56, 0xB7 }), payload59) << quint8(0xB7) << 1025u
        << int(ErrRejected) << quint8(0xB7) << untouched;
    // An unknown echo passes with no error but copies nothing.
    QTest::newRow("unknown echo carries nothing")
        << bytes({ 0xA9, 0x56, 0xC0, 1, 2, 3 }) << quint8(0xB7) << 59u << 0 << quint8(0xC0)
        << untouched;
}

void tst_HidTransport::answer()
{
    QFETCH(QByteArray, answer);
    QFETCH(quint8, provisional);
    QFETCH(quint32, length);
    QFETCH(int, error);
    QFETCH(quint8, cmd);
    QFETCH(QByteArray, data);

    HidTransport transport(&crc);
    // Leave a recognisable payload from an earlier answer in the result.
    module->pushAnswer(withCrc16(bytes({ 0xA9, 0x56, 0xB7 }), QByteArray(8, char(0x5A))));
    QCOMPARE(transport.readData(device, 0xB7, 8).error, 0);

    module->pushAnswer(answer);
    const Result result = transport.readData(device, provisional, length);
    QCOMPARE(result.error, error);
    QCOMPARE(result.cmd, cmd);
    // Only as many bytes as the row expects are compared.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(result.data), data.size()).toHex(' '),
        data.toHex(' '));
}

void tst_HidTransport::answerSplitOverReports_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("error");
    QTest::newRow("reports back to back") << 0 << 0;
    // A 40 ms gap before the second report ends in a checksum error instead of the complete
    // answer.
    QTest::newRow("second report too late") << 40 << int(ErrChecksum);
}

void tst_HidTransport::answerSplitOverReports()
{
    QFETCH(int, gapMs);
    QFETCH(int, error);
    // 200 bytes valued 1 to 200, so a misplaced or missing byte shows.
    QByteArray flash(200, 0);
    for (int i = 0; i < flash.size(); ++i)
        flash[i] = char(i + 1);
    module->writeOuterFlash(0x1000, flash);

    HidTransport transport(&crc);
    // The area byte comes first; the other seven are zero.
    quint8 params[8] = { AreaOuterFlash };
    // Opens a write bracket on the outer flash before the read, asking for no answer bytes.
    QCOMPARE(transport.exchange(device, CmdWriteBegin, params, nullptr, 0, 0xB7, 0).error, 0);
    // A 200-byte read answer takes four input reports.
    HidTransport::fillAddress(params, 0x1000, 200);
    // exchangeCount is the index the next exchange, the read, will get, so the split hits the
    // read.
    module->injectFault(module->exchangeCount(), SimFault::SplitAnswer, gapMs);
    // 200 payload bytes plus 3 header and 2 CRC bytes make 205, which take four reports of 64.
    const Result result = transport.exchange(device, CmdRead, params, nullptr, 0, 0xB7, 200);
    QCOMPARE(result.error, error);
    QCOMPARE(result.cmd, quint8(0xB7));
    if (error == 0)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(result.data), 200), flash);
}

void tst_HidTransport::answerLongerThanBuffer()
{
    // 33 reports do not fit the 2048-byte buffer: refused, nothing stored past it.
    QByteArray answer = bytes({ 0xA9, 0x56, 0xB7 });
    // 33 * 64 = 2112 bytes, header included, 64 more than the buffer holds.
    answer += QByteArray(33 * 64 - 3, char(0x77));
    module->pushAnswer(answer);
    HidTransport transport(&crc);
    const Result result = transport.readData(device, 0xB7, 59);
    QCOMPARE(result.error, int(ErrRejected));
}

void tst_HidTransport::slowAnswer_data()
{
    // The module has about a second (1024 polls) to start its answer.
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("error");
    QTest::newRow("half a second late") << 500 << 0;
    QTest::newRow("ten seconds late") << 10000 << int(ErrNoAnswer);
}

void tst_HidTransport::slowAnswer()
{
    QFETCH(int, delayMs);
    QFETCH(int, error);
    // Delays the answer to the first exchange by delayMs.
    module->injectFault(0, SimFault::Delay, delayMs);
    HidTransport transport(&crc);
    // No parameters; a B1 answer of 59 bytes is expected.
    const Result answer = transport.exchange(device, CmdQuery, nullptr, nullptr, 0, 0xB1, 59);
    QCOMPARE(answer.error, error);
    QCOMPARE(answer.cmd, quint8(0xB1));
    // The 45-byte record must match the one the module holds.
    if (error == 0)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(answer.data), 45), module->infoRecord());
}

void tst_HidTransport::lostModule_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("sendError");
    QTest::addColumn<int>("readError");
    // Each fault hits exchange 0, the only one made here.
    QTest::newRow("no answer") << int(SimFault::NoAnswer) << 0 << int(ErrNoAnswer);
    QTest::newRow("unplugged") << int(SimFault::Unplug) << 0 << int(ErrRead);
    // The request never went out, so the read then finds no answer.
    QTest::newRow("write fails") << int(SimFault::WriteError) << int(ErrWrite) << int(ErrNoAnswer);
    QTest::newRow("bad CRC") << int(SimFault::BadCrc) << 0 << int(ErrChecksum);
    QTest::newRow("wrong header") << int(SimFault::WrongHeader) << 0 << int(ErrRejected);
}

void tst_HidTransport::lostModule()
{
    QFETCH(int, fault);
    QFETCH(int, sendError);
    QFETCH(int, readError);
    module->injectFault(0, SimFault(fault));
    HidTransport transport(&crc);
    // sendData only writes the request; the answer is read by the separate readData call below.
    const Result sent = transport.sendData(device, CmdQuery, nullptr, nullptr, 0);
    QCOMPARE(sent.error, sendError);
    // Each result's command is the one given to its call, 0xB1 for the read, even on failure.
    QCOMPARE(sent.cmd, quint8(CmdQuery));
    const Result answer = transport.readData(device, 0xB1, 59);
    QCOMPARE(answer.error, readError);
    QCOMPARE(answer.cmd, quint8(0xB1));
}

void tst_HidTransport::cmdType_data()
{
    QTest::addColumn<quint8>("cmd");
    QTest::addColumn<quint8>("direction");
    QTest::addColumn<quint8>("shape");
    // Direction 1 is a request; any other value, as the B7 row with 7 shows, is an answer.
    QTest::newRow("B1 request") << quint8(0xB1) << quint8(1) << quint8(1);
    QTest::newRow("B1 answer") << quint8(0xB1) << quint8(2) << quint8(9);
    QTest::newRow("B2 request") << quint8(0xB2) << quint8(1) << quint8(2);
    QTest::newRow("B3 request") << quint8(0xB3) << quint8(1) << quint8(3);
    QTest::newRow("B3 answer") << quint8(0xB3) << quint8(2) << quint8(8);
    QTest::newRow("B4 request") << quint8(0xB4) << quint8(1) << quint8(2);
    // B5 and 00 get 15 in both directions.
    QTest::newRow("B5 request") << quint8(0xB5) << quint8(1) << quint8(15);
    QTest::newRow("B5 answer") << quint8(0xB5) << quint8(2) << quint8(15);
    QTest::newRow("B6 request") << quint8(0xB6) << quint8(1) << quint8(1);
    QTest::newRow("B6 answer") << quint8(0xB6) << quint8(2) << quint8(8);
    QTest::newRow("B7 request") << quint8(0xB7) << quint8(1) << quint8(4);
    QTest::newRow("B7 answer, any direction but 1") << quint8(0xB7) << quint8(7) << quint8(10);
    QTest::newRow("00 answer") << quint8(0x00) << quint8(2) << quint8(15);
}

void tst_HidTransport::cmdType()
{
    QFETCH(quint8, cmd);
    QFETCH(quint8, direction);
    QFETCH(quint8, shape);
    QCOMPARE(HidTransport::cmdType(cmd, direction), shape);
}

void tst_HidTransport::fillAddress()
{
    quint8 array[8] = {};
    // Address and length each go in low byte first: 0x0800F400 as 00 f4 00 08 and 1024 as 00 04 00
    // 00.
    HidTransport::fillAddress(array, 0x0800F400, 1024);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(array), 8).toHex(' '),
        QByteArray("00 f4 00 08 00 04 00 00"));
    // The one-byte overload sets only array[0]; array[1] keeps F4 from the call before.
    HidTransport::fillAddress(array, quint8(3));
    QCOMPARE(array[0], quint8(3));
    QCOMPARE(array[1], quint8(0xF4));
}

QTEST_GUILESS_MAIN(tst_HidTransport)
#include "tst_hidtransport.moc"
