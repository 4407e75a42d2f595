/*
 * Checks Windows1251 conversion from bytes to characters, one byte at a time through toChar and
 * for a whole buffer through toString.
 */
#include "windows1251.h"

#include <QTest>

class tst_Windows1251 : public QObject {
    Q_OBJECT
private slots:
    void toChar_data();
    void toChar();
    void toString();
};

void tst_Windows1251::toChar_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    // Bytes up to 0x7F must keep their own value as the code point.
    QTest::newRow("zero") << 0x00 << 0x0000;
    QTest::newRow("ASCII") << 0x41 << 0x0041;
    QTest::newRow("last ASCII") << 0x7F << 0x007F;
    QTest::newRow("Ђ") << 0x80 << 0x0402;
    QTest::newRow("€") << 0x88 << 0x20AC;
    // An unassigned byte must give the replacement character U+FFFD.
    QTest::newRow("unassigned") << 0x98 << 0xFFFD;
    QTest::newRow("Ё") << 0xA8 << 0x0401;
    QTest::newRow("ё") << 0xB8 << 0x0451;
    QTest::newRow("№") << 0xB9 << 0x2116;
    QTest::newRow("А") << 0xC0 << 0x0410;
    QTest::newRow("И") << 0xC8 << 0x0418;
    QTest::newRow("я") << 0xFF << 0x044F;
}

void tst_Windows1251::toChar()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    QCOMPARE(Windows1251::toChar(quint8(byte)).unicode(), char16_t(unicode));
}

void tst_Windows1251::toString()
{
    // The zero byte in the middle must come through as a character rather than end the string, so
    // all seven bytes are converted.
    const quint8 bytes[] = { 0xD1, 0xE5, 0xF0, 0xE8, 0xFF, 0x00, '7' };
    QCOMPARE(Windows1251::toString(bytes, 7), QString(QStringLiteral("Серия") + QChar(0) + '7'));
    // A length of zero gives an empty string.
    QCOMPARE(Windows1251::toString(bytes, 0), QString());
}

QTEST_APPLESS_MAIN(tst_Windows1251)
#include "tst_windows1251.moc"
