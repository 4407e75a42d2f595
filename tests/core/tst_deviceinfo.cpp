/*
 * Checks DeviceInfo's readers against hand-built 1024-byte records. These cover the identifier at
 * bytes 6..9, the version in bytes 0..5 and the serial in bytes 12..32. The button mask comes from
 * the version bytes and the flag in the last byte. Each data-driven test pairs a _data slot's rows
 * with a slot that fetches them.
 */
#include "deviceinfo.h"

#include <QTest>

#include <array>

// The texts and the button mask made from a device information record.
class tst_DeviceInfo : public QObject {
    Q_OBJECT
private slots:
    void identifier_data();
    void identifier();
    void version_data();
    void version();
    void functionality_data();
    void functionality();
    void serialKeepsAllBytes();
    void serialOnScreen_data();
    void serialOnScreen();
};

using Record = std::array<quint8, 1024>;

// Zero-fills a record, writes the values from byte 0 on and puts the flag in byte 1023; record({
// 1, 2, 34 }) gives major 1, minor 2 and revision 34.
static Record record(std::initializer_list<int> first, int noSettingsFlag = 0)
{
    Record data {};
    int i = 0;
    for (int value : first)
        data[i++] = quint8(value);
    data[1023] = quint8(noSettingsFlag);
    return data;
}

void tst_DeviceInfo::identifier_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("text");
    // The expected texts show the first byte as a character, the next two as lower-case hex, then
    // the fourth byte followed by "00".
    QTest::newRow("lower-case hex") << QByteArray("\x41\x12\x0B\x05", 4) << "A-120b-0500";
    QTest::newRow("firmware file example") << QByteArray("\x53\x12\x34\x56", 4) << "S-1234-5600";
    QTest::newRow("zero filled") << QByteArray("T\x01\x02\x03", 4) << "T-0102-0300";
    QTest::newRow("Windows-1251 letter")
        << QByteArray("\xC4\x00\x00\xFF", 4) << QStringLiteral("Д-0000-ff00");
    QTest::newRow("letter that looks like a placeholder")
        << QByteArray("%\x01\x02\x03", 4) << "%-0102-0300";
}

void tst_DeviceInfo::identifier()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, text);
    Record data = record({ 1, 2, 34 });
    // The four identifier bytes are copied to offsets 6..9, past the version fields.
    std::copy(id.begin(), id.end(), data.begin() + 6);
    QCOMPARE(DeviceInfo::identifier(data.data()), text);
}

void tst_DeviceInfo::version_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded") << 1 << 2 << 34u << "1.02.0034";
    QTest::newRow("none") << 0 << 0 << 0u << "0.00.0000";
    // 345 % 256 is 89, what a quint8 minor keeps; the row checks that a two-digit major and a
    // ten-digit revision are printed in full rather than cut to their padding.
    QTest::newRow("wide fields") << 12 << 345 % 256 << 4000000000u << "12.89.4000000000";
}

void tst_DeviceInfo::version()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(quint32, revision);
    QFETCH(QString, text);
    QCOMPARE(DeviceInfo::versionText(quint8(major), quint8(minor), revision), text);
    // The revision is little-endian in bytes 2..5.
    const Record data = record({ major, minor, int(revision & 0xFF), int((revision >> 8) & 0xFF),
        int((revision >> 16) & 0xFF), int(revision >> 24) });
    QCOMPARE(DeviceInfo::revision(data.data()), revision);
}

void tst_DeviceInfo::functionality_data()
{
    QTest::addColumn<QList<int>>("head"); // bytes 0..5
    QTest::addColumn<int>("noSettings"); // byte 1023
    QTest::addColumn<int>("mask");
    // An all-zero version gives mask 1 whatever the flag says; a version with the flag set gives
    // 2; a version without it gives 7.
    QTest::newRow("no firmware") << QList<int> { 0, 0, 0, 0, 0, 0 } << 0 << 1;
    QTest::newRow("no firmware, no settings") << QList<int> { 0, 0, 0, 0, 0, 0 } << 1 << 1;
    QTest::newRow("settings unreadable") << QList<int> { 0, 0, 1, 0, 0, 0 } << 1 << 2;
    QTest::newRow("everything") << QList<int> { 0, 0, 1, 0, 0, 0 } << 0 << 7;
    // A nonzero byte anywhere in bytes 0..5 counts as a version, as this row and the next show.
    QTest::newRow("revision in its high byte") << QList<int> { 0, 0, 0, 0, 0, 1 } << 0 << 7;
    QTest::newRow("major only") << QList<int> { 1, 0, 0, 0, 0, 0 } << 0 << 7;
}

void tst_DeviceInfo::functionality()
{
    QFETCH(QList<int>, head);
    QFETCH(int, noSettings);
    QFETCH(int, mask);
    Record data = record({}, noSettings);
    for (int i = 0; i < head.size(); ++i)
        data[i] = quint8(head[i]);
    QCOMPARE(int(DeviceInfo::functionality(data.data())), mask);
}

void tst_DeviceInfo::serialKeepsAllBytes()
{
    Record data {};
    // The two high bytes must come through as the non-ASCII letters in the comparison below, not
    // be dropped or replaced.
    const QByteArray serial("TCT-2026-\xC0\xFF", 11); // then ten zero bytes
    std::copy(serial.begin(), serial.end(), data.begin() + 12);
    data[33] = 'X'; // past the serial

    const QString text = DeviceInfo::serial(data.data());

    // 21 characters: the 11 given bytes plus the 10 zero bytes up to byte 32, each kept as
    // QChar(0).
    QCOMPARE(text.size(), 21);
    QCOMPARE(text.left(11), QStringLiteral("TCT-2026-Ая"));
    QCOMPARE(text.mid(11), QString(10, QChar(0)));
}

void tst_DeviceInfo::serialOnScreen_data()
{
    QTest::addColumn<QByteArray>("serial"); // bytes 12..32
    QTest::addColumn<QString>("shown");
    QTest::newRow("all 21 characters")
        << QByteArray("TCT-2026-000000012345") << "TCT-2026-000000012345";
    // Trailing zero bytes are trimmed from the shown serial, while a zero followed by other
    // characters stays.
    QTest::newRow("zero padding dropped") << QByteArray("ABC") << "ABC";
    QTest::newRow("a zero inside is kept")
        << QByteArray("AB\0CD", 5) << QString(QStringLiteral("AB") + QChar(0) + "CD");
    // An all-zero serial shows as empty.
    QTest::newRow("no serial") << QByteArray() << QString();
}

void tst_DeviceInfo::serialOnScreen()
{
    QFETCH(QByteArray, serial);
    QFETCH(QString, shown);
    Record data {};
    std::copy(serial.begin(), serial.end(), data.begin() + 12);
    data[33] = 'X'; // past the serial

    QCOMPARE(DeviceInfo::serialOnScreen(data.data()), shown);
}

// QTEST_APPLESS_MAIN builds main without an application object, which these static functions do
// not need.
QTEST_APPLESS_MAIN(tst_DeviceInfo)
#include "tst_deviceinfo.moc"
