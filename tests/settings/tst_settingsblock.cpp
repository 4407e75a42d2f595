/*
 * Tests SettingsBlock's static helpers on a Size-byte block. These cover two-byte BCD numbers with
 * the low byte first, and per-setting flags read from bytes 2 to 16. assemble writes both into
 * bytes 0 to 16 and leaves the rest alone. Byte-level data rows pin down the encoding, including
 * its behaviour outside four decimal digits.
 */
#include "settingsblock.h"

#include <QTest>

#include <array>

class tst_SettingsBlock : public QObject {
    Q_OBJECT
private slots:
    void bcdToQuint16_data();
    void bcdToQuint16();
    void quint16ToBcd_data();
    void quint16ToBcd();
    void flags_data();
    void flags();
    void assemble_data();
    void assemble();
};

using Block = std::array<quint8, SettingsBlock::Size>;

void tst_SettingsBlock::bcdToQuint16_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("number");
    // The low byte holds tens and units, and the high byte thousands and hundreds, so 0x34, 0x12
    // reads as 1234.
    QTest::newRow("1234") << 0x34 << 0x12 << 1234;
    QTest::newRow("0") << 0x00 << 0x00 << 0;
    QTest::newRow("101") << 0x01 << 0x01 << 101;
    QTest::newRow("250") << 0x50 << 0x02 << 250;
    QTest::newRow("9") << 0x09 << 0x00 << 9;
    QTest::newRow("9999") << 0x99 << 0x99 << 9999;
    // Nibbles above 9 are not refused: each counts its value in its digit.
    QTest::newRow("nibble 15") << 0x0F << 0x00 << 15;
    // Each nibble of 15 counts 15 in its place: 15000 + 1500 + 150 + 15 = 16665.
    QTest::newRow("all nibbles 15") << 0xFF << 0xFF << 16665;
}

void tst_SettingsBlock::bcdToQuint16()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, number);
    QCOMPARE(int(SettingsBlock::bcdToQuint16(quint8(low), quint8(high))), number);
}

void tst_SettingsBlock::quint16ToBcd_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("bcd");
    QTest::newRow("1234") << 1234 << QByteArray("\x34\x12");
    // An explicit length is needed wherever the bytes include zero, because the char-pointer
    // constructor stops at the first zero byte.
    QTest::newRow("0") << 0 << QByteArray("\x00\x00", 2);
    QTest::newRow("101") << 101 << QByteArray("\x01\x01");
    QTest::newRow("250") << 250 << QByteArray("\x50\x02");
    QTest::newRow("9") << 9 << QByteArray("\x09\x00", 2);
    QTest::newRow("9999") << 9999 << QByteArray("\x99\x99");
    // Beyond four digits the high byte is cut to 8 bits.
    QTest::newRow("10000") << 10000 << QByteArray("\x00\xA0", 2);
    // For 65535, units and tens give 0x35. Thousands 65 and hundreds 5 give 0x415, which is cut to
    // 0x15.
    QTest::newRow("65535") << 65535 << QByteArray("\x35\x15");
}

void tst_SettingsBlock::quint16ToBcd()
{
    QFETCH(int, number);
    QFETCH(QByteArray, bcd);
    QCOMPARE(SettingsBlock::quint16ToBcd(quint16(number)), bcd);
    // The encoding of 65535 reads back as 1535, so the round trip is checked only for numbers of
    // at most four digits.
    if (number <= 9999) // and back
        QCOMPARE(int(SettingsBlock::bcdToQuint16(quint8(bcd[0]), quint8(bcd[1]))), number);
}

// bytes2to16 fills block bytes 2 to 16. The 14 flags come from those bytes with byte 9 skipped:
// flag k is byte 2 + k below 7 and byte 3 + k from 7 on, and only the value 1 counts as on.
void tst_SettingsBlock::flags_data()
{
    QTest::addColumn<QByteArray>("bytes2to16");
    QTest::addColumn<QList<bool>>("on");
    const bool T = true, F = false;
    QTest::newRow("only setting 1 off")
        << QByteArray("\x01\x02\x01\x01\x01\x01\x01\x02\x01\x01\x01\x01\x01\x01\x01")
        << QList<bool> { T, F, T, T, T, T, T, T, T, T, T, T, T, T };
    QTest::newRow("byte 9 is not a flag")
        << QByteArray("\x02\x02\x02\x02\x02\x02\x02\x01\x02\x02\x02\x02\x02\x02\x01")
        << QList<bool> { F, F, F, F, F, F, F, F, F, F, F, F, F, T };
    QTest::newRow("anything but 1 is off")
        << QByteArray("\x00\x02\xFF\x01\x03\x00\x00\x00\x01\x00\xFF\x00\x00\x00\x00", 15)
        << QList<bool> { F, F, F, T, F, F, F, T, F, F, F, F, F, F };
}

void tst_SettingsBlock::flags()
{
    QFETCH(QByteArray, bytes2to16);
    QFETCH(QList<bool>, on);
    // Zero-initialised, so every byte outside 2 to 16 has a defined value.
    Block block {};
    std::copy(bytes2to16.begin(), bytes2to16.end(), block.begin() + 2);
    QList<bool> read;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        read << SettingsBlock::isOn(block.data(), k);
    QCOMPARE(read, on);
}

// head is the expected bytes 0 to 16: the BCD car number, then one byte per flag (1 for on, 2 for
// off), with byte 9 written as 2 in both rows.
void tst_SettingsBlock::assemble_data()
{
    QTest::addColumn<QList<bool>>("on");
    QTest::addColumn<int>("car"); // -1 none
    QTest::addColumn<QByteArray>("head"); // expected bytes 0..16
    // Setting 7 lands in block byte 10, past the skipped byte 9.
    QList<bool> only7(14, false);
    only7[7] = true;
    QTest::newRow("setting 7 on, car 1234")
        << only7 << 1234
        << QByteArray("\x34\x12\x02\x02\x02\x02\x02\x02\x02\x02\x01\x02\x02\x02\x02\x02\x02");
    QTest::newRow("all on, no car keeps the number bytes")
        << QList<bool>(14, true) << -1
        << QByteArray("\xAA\xAA\x01\x01\x01\x01\x01\x01\x01\x02\x01\x01\x01\x01\x01\x01\x01");
}

void tst_SettingsBlock::assemble()
{
    QFETCH(QList<bool>, on);
    QFETCH(int, car);
    QFETCH(QByteArray, head);
    Block block;
    // 0xAA marks bytes that assemble must not touch: the number bytes when no car is chosen, and
    // everything from byte 17 on.
    block.fill(0xAA);
    std::optional<quint16> chosen;
    if (car >= 0)
        chosen = quint16(car);

    SettingsBlock::assemble(block.data(), on, chosen);

    QCOMPARE(QByteArray(reinterpret_cast<const char*>(block.data()), 17), head);
    for (int i = 17; i < SettingsBlock::Size; ++i)
        QCOMPARE(block[i], quint8(0xAA));
}

QTEST_APPLESS_MAIN(tst_SettingsBlock)
#include "tst_settingsblock.moc"
