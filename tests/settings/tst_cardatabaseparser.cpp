/*
 * Tests CarDatabaseParser on text records. A record starts with a line of ';'-separated numbers,
 * followed by groups of three lines: names, status codes with comments, and control codes with
 * comments. The names of each group take the next numbers in order. A record may end with a
 * four-hex-digit CRC-16 trailer closed by two 0xFF bytes. The private parse helper collects every
 * CarData the parser hands to its callback and aborts if the returned count disagrees. The rows
 * cover trailer checking, short records, size limits, number parsing, non-hex codes and UTF-8
 * text.
 */
#include "cardatabaseparser.h"
#include "crccalculator.h"

#include <QTest>

#include <memory>
#include <vector>

// The text of car-database records, bytes in, car groups out.
class tst_CarDatabaseParser : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void groupCount_data();
    void groupCount();
    void recordStart_data();
    void recordStart();
    void numbersAsWritten();
    void nonHexCodeWarns();
    void utf8NamesAndComments();

private:
    // Owns each group the parser passes out, so nothing leaks when a comparison fails.
    std::vector<std::unique_ptr<CarData>> parse(const QByteArray& text);
};

namespace {

// Alpha and Beta take 101 and 102, so the second group's Gamma takes 250. Each code is two hex
// digits followed directly by its comment. The second group's control line is empty.
const QByteArray workedText
    = "0101;0102;0250;\nAlpha;Beta\n02doors;04bonnet\n01central lock\nGamma\n02doors\n\n";

QByteArray repeated(const QByteArray& part, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// The record with a trailer carrying `value` (the record's CRC-16 when no value is given).
QByteArray withTrailer(const QByteArray& text, int value = -1, bool lowerCase = false)
{
    CRCCalculator crc;
    // The default -1 means the real CRC is computed. A non-negative value is written as is, so a
    // row can plant a wrong CRC.
    const quint16 check = value >= 0
        ? quint16(value)
        : crc.crc16(reinterpret_cast<const quint8*>(text.constData()), quint32(text.size()));
    // Always four digits, zero-padded (0x12A gives "012A"), in the case chosen by lowerCase.
    QByteArray digits = QByteArray::number(check, 16).rightJustified(4, '0');
    digits = lowerCase ? digits.toLower() : digits.toUpper();
    return text + digits + "\xFF\xFF";
}

// numbersLine(3) gives "0001;0002;0003;", one number per name.
QByteArray numbersLine(int count)
{
    QByteArray line;
    for (int i = 1; i <= count; ++i)
        line += QByteArray::number(i).rightJustified(4, '0') + ';';
    return line;
}

} // namespace

std::vector<std::unique_ptr<CarData>> tst_CarDatabaseParser::parse(const QByteArray& text)
{
    std::vector<std::unique_ptr<CarData>> groups;
    CarDatabaseParser parser;
    const int count = parser.parse(text, [&](CarData* group) { groups.emplace_back(group); });
    // qFatal stops the whole run rather than failing a single row.
    if (count != int(groups.size()))
        qFatal("parse() miscounts its groups");
    return groups;
}

void tst_CarDatabaseParser::workedExample()
{
    const auto groups = parse(withTrailer(workedText));
    QCOMPARE(groups.size(), size_t(2));

    const CarData& first = *groups[0];
    QCOMPARE(first.numbers[0], quint16(101));
    QCOMPARE(first.numbers[1], quint16(102));
    // Each group has fixed number and name slots; slots the group does not use read 0 and an empty
    // string.
    QCOMPARE(first.numbers[2], quint16(0));
    QCOMPARE(first.names[0], QStringLiteral("Alpha"));
    QCOMPARE(first.names[1], QStringLiteral("Beta"));
    QCOMPARE(first.names[2], QString());
    // "02doors" splits into code 0x02 and comment "doors".
    QCOMPARE(first.status, QList<quint8>({ 0x02, 0x04 }));
    QCOMPARE(first.statusComment, QList<QString>({ "doors", "bonnet" }));
    QCOMPARE(first.control, QList<quint8>({ 0x01 }));
    QCOMPARE(first.controlComment, QList<QString>({ "central lock" }));

    const CarData& second = *groups[1];
    QCOMPARE(second.numbers[0], quint16(250));
    QCOMPARE(second.numbers[1], quint16(0));
    QCOMPARE(second.names[0], QStringLiteral("Gamma"));
    QCOMPARE(second.status, QList<quint8>({ 0x02 }));
    QCOMPARE(second.statusComment, QList<QString>({ "doors" }));
    QVERIFY(second.control.isEmpty());
    QVERIFY(second.controlComment.isEmpty());
}

void tst_CarDatabaseParser::groupCount_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("groups");

    CRCCalculator crc;
    const quint16 workedCrc = crc.crc16(
        reinterpret_cast<const quint8*>(workedText.constData()), quint32(workedText.size()));
    QTest::newRow("trailer checked") << withTrailer(workedText) << 2;
    QTest::newRow("lower-case trailer") << withTrailer(workedText, -1, true) << 2;
    // Flipping the lowest bit makes the trailer disagree, and then the whole record yields no
    // groups.
    QTest::newRow("bad trailer CRC ignored") << withTrailer(workedText, workedCrc ^ 1) << 0;
    QTest::newRow("no trailer, taken unchecked") << workedText << 2;
    // With only one 0xFF after the digits, the bytes are not taken as a trailer, so the record is
    // read unchecked.
    QTest::newRow("trailer without its second FF, taken unchecked")
        << QByteArray(workedText + "12AB\xFF") << 2;
    // Alpha and Beta use up both numbers, so the Gamma group has none left and is dropped.
    QTest::newRow("two numbers: the first group is the last")
        << withTrailer("0101;0102;\nAlpha;Beta\n02\n01\nGamma\n02\n\n") << 1;
    QTest::newRow("more names than numbers end the record")
        << withTrailer("0101;0102;\nAlpha\n02\n01\nBeta;Gamma;Delta\n02\n\n") << 1;
    // Without a final newline, four lines are still enough for one group.
    QTest::newRow("four lines, one group") << QByteArray("0101;\nAlpha\n02\n01") << 1;
    QTest::newRow("four lines, names outnumber numbers")
        << QByteArray("0101;\nAlpha;Beta\n02\n01") << 0;
    QTest::newRow("three lines") << QByteArray("0101;\nAlpha\n02") << 0;
    // A names line holding nothing but separators gives no group.
    QTest::newRow("empty names line") << QByteArray("0101;\n;;\n02\n01\n") << 0;
    QTest::newRow("not a record") << QByteArray("abcd;\nAlpha\n02\n01\n") << 0;

    // Limits of a well-formed record.
    const QByteArray padding = repeated("x", 2048 - 14);
    // The prefix is 10 bytes, the padding 2034 and "\n01\n" 4, so the part covered by the CRC is
    // exactly 2048 bytes.
    const QByteArray checked2048 = "0101;\nA\n02" + padding + "\n01\n";
    QTest::newRow("checked part of 2048 bytes") << withTrailer(checked2048) << 1;
    QTest::newRow("checked part of 2049 bytes") << withTrailer(checked2048 + "x") << 0;
    // 255 tokens on a status line are accepted; 256 drop the record.
    QTest::newRow("255 tokens") << QByteArray("0101;\nA\n" + repeated("02;", 255) + "\n01\n") << 1;
    QTest::newRow("256 tokens") << QByteArray("0101;\nA\n" + repeated("02;", 256) + "\n01\n") << 0;
    // The overlong control line drops only its own group; the first group is kept.
    QTest::newRow("256 control tokens after a good group")
        << QByteArray("0101;0102;\nA\n02\n01\nB\n02\n" + repeated("01;", 256) + "\n") << 1;
    // numbersLine gives as many numbers as names, so only the 512-name limit is under test.
    QTest::newRow("512 names") << QByteArray(numbersLine(512) + '\n' + repeated("N;", 512)
        + "\n02\n01\n") << 1;
    QTest::newRow("513 names") << QByteArray(numbersLine(513) + '\n' + repeated("N;", 513)
        + "\n02\n01\n") << 0;
}

void tst_CarDatabaseParser::groupCount()
{
    QFETCH(QByteArray, record);
    QFETCH(int, groups);
    QCOMPARE(int(parse(record).size()), groups);
}

void tst_CarDatabaseParser::recordStart_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("isRecord");
    // Exactly four digits and a ';' make a start; whatever follows is ignored.
    QTest::newRow("1234;") << QByteArray("1234;rest") << true;
    QTest::newRow("0000;") << QByteArray("0000;") << true;
    QTest::newRow("leading space") << QByteArray(" 1234;") << false;
    QTest::newRow("five digits") << QByteArray("12345;") << false;
    QTest::newRow("three digits") << QByteArray("123;4") << false;
    QTest::newRow("too short") << QByteArray("1234") << false;
    // Bytes that are all 0xFF are not a record.
    QTest::newRow("erased") << QByteArray(59, char(0xFF)) << false;
}

void tst_CarDatabaseParser::recordStart()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, isRecord);
    QCOMPARE(CarDatabaseParser::startsLikeRecord(text), isRecord);
}

void tst_CarDatabaseParser::numbersAsWritten()
{
    // Later numbers may have any width; text that is no number gives 0; 16 bits are kept.
    const auto groups = parse("0101;7;70000;x1;\nA;B;C;D\n\n\n");
    QCOMPARE(groups.size(), size_t(1));
    QCOMPARE(groups[0]->numbers[0], quint16(101));
    QCOMPARE(groups[0]->numbers[1], quint16(7));
    QCOMPARE(groups[0]->numbers[2], quint16(70000 & 0xFFFF));
    QCOMPARE(groups[0]->numbers[3], quint16(0));
}

void tst_CarDatabaseParser::nonHexCodeWarns()
{
    // One warning for status and one for control, each tagged with the group's first number, 101.
    QTest::ignoreMessage(QtWarningMsg, "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!Status: 101");
    QTest::ignoreMessage(
        QtWarningMsg, "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!Control: 101");
    // "zzx" has no hex code but keeps "x" as its comment. Control "0g" gives no code and an empty
    // comment.
    const auto groups = parse("0101;\nA\n02a;zzx;0Fb\n0g\n");
    QCOMPARE(groups.size(), size_t(1));
    QCOMPARE(groups[0]->status, QList<quint8>({ 0x02, 0x0F }));
    QCOMPARE(groups[0]->statusComment, QList<QString>({ "a", "x", "b" }));
    QVERIFY(groups[0]->control.isEmpty());
    QCOMPARE(groups[0]->controlComment, QList<QString>({ "" }));
}

void tst_CarDatabaseParser::utf8NamesAndComments()
{
    // "И" is D0 98; 0x98 has no character in the old 8-bit code page, so only a direct UTF-8
    // decoding keeps it.
    const QString name = QStringLiteral("ВАЗ Нива И");
    const QString comment = QStringLiteral("Иммобилайзер");
    const QByteArray record
        = withTrailer("0101;\n" + name.toUtf8() + "\n02" + comment.toUtf8() + "\n\n");
    // Makes sure the text really carries the byte pair the decoding check depends on.
    QVERIFY(record.contains("\xD0\x98"));
    const auto groups = parse(record);
    QCOMPARE(groups.size(), size_t(1));
    QCOMPARE(groups[0]->names[0], name);
    QCOMPARE(groups[0]->statusComment, QList<QString>({ comment }));
}

QTEST_GUILESS_MAIN(tst_CarDatabaseParser)
#include "tst_cardatabaseparser.moc"
