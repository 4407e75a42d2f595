/*
 * Pins CRCCalculator's CRC-16 and CRC-32 to fixed values and checks its block and file checks,
 * which pass when the data ends in its own CRC stored low byte first. withTrailer builds such data
 * by appending the CRC-32, and write stores bytes as a fresh file in the temporary directory for
 * checkFile. Data-driven rows cover the usual check strings, empty input, the byte order of the
 * trailer and inputs shorter than the check. A last test flips bits in every byte of a valid block
 * and expects each altered copy to fail.
 */
#include "crccalculator.h"

#include <QTemporaryDir>
#include <QTest>

class tst_CRCCalculator : public QObject {
    Q_OBJECT
private slots:
    void crc16_data();
    void crc16();
    void crc32_data();
    void crc32();
    void checkBlock16_data();
    void checkBlock16();
    void checkBlock32_data();
    void checkBlock32();
    void checkFile_data();
    void checkFile();
    void checkFileMissing();
    void everySingleByteChangeIsCaught();

private:
    QTemporaryDir dir;
    // Writes bytes to a new file in dir and returns its path; the static counter gives f1.bin,
    // f2.bin and so on across all calls, and open or write failures are not checked.
    QString write(const QByteArray& bytes);
    // Appends the CRC-32 of bytes low byte first, so abc gets 2C 8B 51 9C, the trailer the
    // checkBlock32 rows use.
    static QByteArray withTrailer(const QByteArray& bytes);
};

QString tst_CRCCalculator::write(const QByteArray& bytes)
{
    static int counter = 0;
    const QString name = dir.filePath(QStringLiteral("f%1.bin").arg(++counter));
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return name;
}

QByteArray tst_CRCCalculator::withTrailer(const QByteArray& bytes)
{
    CRCCalculator crc;
    const quint32 value = crc.crc32(bytes.constData(), qint32(bytes.size()));
    QByteArray out = bytes;
    for (int i = 0; i < 4; ++i)
        out += char(quint8(value >> (8 * i)));
    return out;
}

void tst_CRCCalculator::crc16_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint16>("expected");
    QTest::newRow("check value") << QByteArray("123456789") << quint16(0x29B1);
    QTest::newRow("empty") << QByteArray() << quint16(0xFFFF);
    QTest::newRow("read request params")
        << QByteArray("\x40\x18\x00\x00\x3B\x00\x00\x00", 8) << quint16(0x51CE);
}

void tst_CRCCalculator::crc16()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint16, expected);
    CRCCalculator crc;
    QCOMPARE(crc.crc16(reinterpret_cast<const quint8*>(bytes.constData()), quint32(bytes.size())),
        expected);
}

void tst_CRCCalculator::crc32_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("abc") << QByteArray("abc") << quint32(0x9C518B2C);
    QTest::newRow("123456789, not plain MPEG-2") << QByteArray("123456789") << quint32(0x1556F485);
    QTest::newRow("empty") << QByteArray() << quint32(0xFFFFFFFF);
}

void tst_CRCCalculator::crc32()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, expected);
    CRCCalculator crc;
    QCOMPARE(crc.crc32(bytes.constData(), qint32(bytes.size())), expected);
    // Nothing carries over from one computation to the next.
    crc.crc32("something else", 14);
    QCOMPARE(crc.crc32(bytes.constData(), qint32(bytes.size())), expected);
}

void tst_CRCCalculator::checkBlock16_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("good");
    // checkBlock16 compares the CRC-16 of all but the last two bytes with those two read low byte
    // first: no bytes give 0xFFFF, so FF FF alone passes, and 123456789 gives 0x29B1, which
    // matches B1 29 but not 29 B1.
    QTest::newRow("FF FF alone") << QByteArray("\xFF\xFF", 2) << true;
    QTest::newRow("check value, low byte first") << QByteArray("123456789\xB1\x29") << true;
    QTest::newRow("check value, high byte first") << QByteArray("123456789\x29\xB1") << false;
    // Fewer bytes than the two check bytes always fail.
    QTest::newRow("one byte") << QByteArray("\xFF", 1) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_CRCCalculator::checkBlock16()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, good);
    CRCCalculator crc;
    QCOMPARE(
        crc.checkBlock16(reinterpret_cast<const quint8*>(bytes.constData()), qint32(bytes.size())),
        good);
}

void tst_CRCCalculator::checkBlock32_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("good");
    // The same rule with four trailing bytes: no bytes give 0xFFFFFFFF, and abc gives 0x9C518B2C,
    // stored as 2C 8B 51 9C.
    QTest::newRow("FF FF FF FF") << QByteArray(4, char(0xFF)) << true;
    QTest::newRow("abc with trailer") << QByteArray("abc\x2C\x8B\x51\x9C", 7) << true;
    QTest::newRow("abc, trailer reversed") << QByteArray("abc\x9C\x51\x8B\x2C", 7) << false;
    QTest::newRow("three bytes") << QByteArray(3, char(0xFF)) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_CRCCalculator::checkBlock32()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, good);
    CRCCalculator crc;
    QCOMPARE(crc.checkBlock32(bytes.constData(), quint32(bytes.size())), good);
}

void tst_CRCCalculator::checkFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("good");
    QTest::newRow("four FF bytes") << QByteArray(4, char(0xFF)) << true;
    QTest::newRow("three bytes") << QByteArray(3, char(0xFF)) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text with trailer") << withTrailer("firmware image") << true;
    // 300000 bytes of i * 31 cut to one byte, so the content is not uniform.
    QByteArray big(300000, 0);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31);
    QTest::newRow("300 KB with trailer") << withTrailer(big) << true;
    // Without the trailer the last four pattern bytes are taken as the check and do not match.
    QTest::newRow("300 KB without trailer") << big << false;
}

void tst_CRCCalculator::checkFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, good);
    CRCCalculator crc;
    QCOMPARE(crc.checkFile(write(content)), good);
}

void tst_CRCCalculator::checkFileMissing()
{
    CRCCalculator crc;
    // A missing path and a directory must both give false.
    QVERIFY(!crc.checkFile(dir.filePath(QStringLiteral("no such file.bin"))));
    QVERIFY(!crc.checkFile(dir.path())); // a folder is no file
}

void tst_CRCCalculator::everySingleByteChangeIsCaught()
{
    const QByteArray good = withTrailer("0101;0102;\nAlpha;Beta\n02doors\n01lock\n");
    CRCCalculator crc;
    QVERIFY(crc.checkBlock32(good.constData(), quint32(good.size())));
    for (int i = 0; i < good.size(); ++i) {
        // Flips the lowest bit, the highest bit and all eight bits of each byte in turn, trailer
        // bytes included; every altered copy must fail the check.
        for (quint8 flip : { 0x01, 0x80, 0xFF }) {
            QByteArray bad = good;
            bad[i] = char(quint8(bad[i]) ^ flip);
            QVERIFY2(!crc.checkBlock32(bad.constData(), quint32(bad.size())),
                qPrintable(QStringLiteral("byte %1 flipped by %2").arg(i).arg(flip)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_CRCCalculator)
#include "tst_crccalculator.moc"
