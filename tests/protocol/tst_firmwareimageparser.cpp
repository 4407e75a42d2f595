/*
 * Builds firmware files with ScenarioBuilder and runs them through FirmwareImageParser, either
 * parse on an in-memory stream or load on a stored file, then checks the FirmwareImage it fills
 * and the Result that load reports. A file is a 4-byte little-endian size, then sections each made
 * of a 20-byte header and its records, then a CRC-32 trailer. Each refused row corrupts one field
 * of a good one-section file through patched, or cuts the file short. parse must then fail and
 * leave the image empty, and load must report ErrFileOpen with CmdRead.
 */
#include "firmwareimageparser.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Firmware files into images, and the load report of a file.
class tst_FirmwareImageParser : public QObject {
    Q_OBJECT
private slots:
    void oneSection();
    void sectionsInFileOrder();
    void loadReport();
    void refused_data();
    void refused();
    void unopenableFile();

private:
    // Writes bytes to a new numbered file in dir and stops the run with qFatal if the write is
    // incomplete.
    QString store(const QByteArray& bytes);
    QTemporaryDir dir;
    int files = 0;
};

namespace {

// Offsets in a file whose first section starts at 4.
constexpr int FileSizeAt = 0;
// recordSize sits 12 bytes into the 20-byte section header and recordCount 16 bytes in; the
// header-cut row stops at 4 + 19, one byte short.
constexpr int RecordSizeAt = 4 + 12;
constexpr int RecordCountAt = 4 + 16;

// Four bytes, low byte first: le32(8) is 08 00 00 00.
QByteArray le32(quint32 value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char(quint8(value >> (8 * i)));
    return bytes;
}

// Takes the file by value, so the good file shared by the rows stays intact; the 4 bytes at at are
// overwritten.
QByteArray patched(QByteArray file, int at, quint32 value)
{
    return file.replace(at, 4, le32(value));
}

// Runs parse on bytes through a read-only in-memory QBuffer, with no file involved.
bool parseBytes(const QByteArray& bytes, FirmwareImage& image)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    return FirmwareImageParser::parse(stream, image);
}

} // namespace

QString tst_FirmwareImageParser::store(const QByteArray& bytes)
{
    const QString name = dir.filePath(QStringLiteral("firmware%1.bin").arg(++files));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return name;
}

void tst_FirmwareImageParser::oneSection()
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(2, 0x08004000, 4);
    section.devID = QByteArray("\x53\x12\x34\x56", 4);
    const QByteArray file = ScenarioBuilder::firmwareFile({ section });
    // 4 bytes of file size, a 20-byte section header, two records of 1030 bytes (4 address, 1024
    // data, 2 check) and a 4-byte CRC-32 trailer: 4 + 20 + 2060 + 4 = 2088.
    QCOMPARE(file.size(), 2088);

    FirmwareImage image;
    QVERIFY(parseBytes(file, image));
    QCOMPARE(image.fileSize, quint32(2088));
    QCOMPARE(image.totalRecords, quint32(2));
    // fileCrc is the trailer, the last four bytes read little-endian.
    QCOMPARE(image.fileCrc, quint32(qFromLittleEndian<quint32>(file.constData() + 2084)));
    QCOMPARE(image.sections.size(), 1);
    const FirmwareSection& parsed = image.sections[0];
    QCOMPARE(parsed.area, quint8(4));
    // The devID bytes 53 12 34 56 read little-endian give 0x56341253.
    QCOMPARE(parsed.devID, quint32(0x56341253));
    QCOMPARE(parsed.revisionMajor, section.revisionMajor);
    QCOMPARE(parsed.revisionMinor, section.revisionMinor);
    QCOMPARE(parsed.revision, section.revision);
    QCOMPARE(parsed.recordSize, quint32(1030));
    QCOMPARE(parsed.recordCount, quint32(2));
    QCOMPARE(parsed.records.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(parsed.records[i].address, section.records[i].address);
        QCOMPARE(parsed.records[i].data, section.records[i].data);
        QCOMPARE(parsed.records[i].blockCheck, section.records[i].blockCheck);
    }
}

void tst_FirmwareImageParser::sectionsInFileOrder()
{
    SimFirmwareSection first = ScenarioBuilder::firmwareSection(1, 0x08004000, 5);
    SimFirmwareSection empty; // records without data bytes
    empty.area = 2;
    // recordSize 6 leaves room only for the address and the check.
    empty.recordSize = 6;
    empty.records = { SimFirmwareRecord { 0x100, {}, 7 }, SimFirmwareRecord { 0x200, {}, 8 } };

    FirmwareImage image;
    QVERIFY(parseBytes(ScenarioBuilder::firmwareFile({ first, empty }), image));
    QCOMPARE(image.sections.size(), 2);
    QCOMPARE(image.sections[0].area, quint8(5));
    QCOMPARE(image.sections[1].area, quint8(2));
    // totalRecords counts over all sections: 1 + 2 = 3.
    QCOMPARE(image.totalRecords, quint32(3));
    QCOMPARE(image.sections[1].records[1].address, quint32(0x200));
    QVERIFY(image.sections[1].records[1].data.isEmpty());
    QCOMPARE(image.sections[1].records[1].blockCheck, quint16(8));
}

void tst_FirmwareImageParser::loadReport()
{
    SimFirmwareSection first = ScenarioBuilder::firmwareSection(1);
    first.devID = QByteArray("\x53\x12\x34\x56", 4);
    first.revisionMajor = 3;
    first.revisionMinor = 9;
    first.revision = 0x01020304;
    first.auxByte = 0x7F;
    SimFirmwareSection second = ScenarioBuilder::firmwareSection(1, 0, 6);
    second.devID = "ZZZZ";
    second.revisionMajor = 8;

    FirmwareImage image;
    const Result report
        = FirmwareImageParser::load(store(ScenarioBuilder::firmwareFile({ first, second })), image);
    QCOMPARE(report.error, 0);
    QCOMPARE(report.cmd, quint8(DoneFirmwareLoaded));
    // Only the first section fills the report: major 03, minor 09, revision 0x01020304 low byte
    // first, the four devID bytes and auxByte 7F; the second section's ZZZZ and major 8 do not
    // appear, and every later byte is zero.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(report.data), 11).toHex(' '),
        QByteArray("03 09 04 03 02 01 53 12 34 56 7f"));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(report.data) + 11, Result::dataSize - 11),
        QByteArray(Result::dataSize - 11, 0));
    QCOMPARE(image.sections.size(), 2);
}

void tst_FirmwareImageParser::refused_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray good = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) });
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("7 bytes") << good.left(7);
    // A size below the 8 bytes that the size field and the trailer take alone.
    QTest::newRow("fileSize below 8") << patched(good, FileSizeAt, 7);
    // Size 8 and a valid trailer, but no section at all.
    QTest::newRow("no section") << ScenarioBuilder::withCrc32Trailer(le32(8));
    QTest::newRow("recordSize below 6") << patched(good, RecordSizeAt, 5);
    // 1031 exceeds the largest record, 4 + 1024 + 2 = 1030 bytes.
    QTest::newRow("recordSize above 1030") << patched(good, RecordSizeAt, 1031);
    // The largest 32-bit count, where the file holds 2 records.
    QTest::newRow("recordCount of 2^32-1") << patched(good, RecordCountAt, 0xFFFFFFFF);
    // 3 records claimed where the file holds 2.
    QTest::newRow("one record too many") << patched(good, RecordCountAt, 3);
    QTest::newRow("fileSize beyond the file") << patched(good, FileSizeAt, good.size() + 100);
    QTest::newRow("trailer cut off") << good.left(good.size() - 4);
    QTest::newRow("section header cut short") << good.left(4 + 19);
}

void tst_FirmwareImageParser::refused()
{
    QFETCH(QByteArray, file);
    FirmwareImage image;
    // A section left over from before: a refused parse must clear it and zero totalRecords.
    image.sections.append(FirmwareSection());
    QVERIFY(!parseBytes(file, image));
    QVERIFY(image.sections.isEmpty());
    QCOMPARE(image.totalRecords, quint32(0));

    // load reports a file that parses badly with the same error and command as one it cannot open.
    const Result report = FirmwareImageParser::load(store(file), image);
    QCOMPARE(report.error, int(ErrFileOpen));
    QCOMPARE(report.cmd, quint8(CmdRead));
}

void tst_FirmwareImageParser::unopenableFile()
{
    FirmwareImage image;
    const Result report = FirmwareImageParser::load(dir.filePath("missing.bin"), image);
    QCOMPARE(report.error, int(ErrFileOpen));
    QCOMPARE(report.cmd, quint8(CmdRead));
}

QTEST_GUILESS_MAIN(tst_FirmwareImageParser)
#include "tst_firmwareimageparser.moc"
