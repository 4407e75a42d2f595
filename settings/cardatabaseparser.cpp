#include "cardatabaseparser.h"

#include <QtDebug>

namespace {

// Four decimal digits and then ';', as startsLikeRecord checks.
constexpr int recordLeadLength = 5; // "dddd;"
constexpr int trailerDigits = 4;
constexpr char erased = char(0xFF);
constexpr int codeDigits = 2;

bool isDecimal(char c) { return c >= '0' && c <= '9'; }

// Accepts either letter case; -1 marks a non-hex character.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Position of the first "four hex digits, FF, FF", or -1.
qsizetype findTrailer(const QByteArray& text)
{
    const qsizetype trailerLength = trailerDigits + 2;
    // Scanning from the start returns the earliest match. Text shorter than six bytes gives -1
    // without a look.
    for (qsizetype p = 0; p + trailerLength <= text.size(); ++p) {
        bool digits = true;
        for (int i = 0; i < trailerDigits && digits; ++i)
            digits = hexValue(text[p + i]) >= 0;
        if (digits && text[p + trailerDigits] == erased && text[p + trailerDigits + 1] == erased)
            return p;
    }
    return -1;
}

// A number of the record as the group keeps it: decimal, cut to 16 bits, 0 when not a number.
quint16 carNumber(const QByteArray& text)
{
    // Empty or non-numeric text gives 0. Values wrap to 16 bits: 65537 becomes 1, and "-1" becomes
    // 65535.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? quint16(value) : 0;
}

const char statusWarning[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!Status: ";
const char controlWarning[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!Control: ";

} // namespace

bool CarDatabaseParser::startsLikeRecord(const QByteArray& text)
{
    if (text.size() < recordLeadLength)
        return false;
    for (int i = 0; i < recordLeadLength - 1; ++i) {
        if (!isDecimal(text[i]))
            return false;
    }
    return text[recordLeadLength - 1] == ';';
}

// Cuts the trailer off and checks the CRC-16 it carries. A record without a trailer is taken
// unchecked, as the module's older databases have none.
bool CarDatabaseParser::checkTrailer(QByteArray& text)
{
    const qsizetype at = findTrailer(text);
    if (at < 0)
        return true;
    // A trailer found past maxCheckedBytes rejects the whole record.
    if (at > maxCheckedBytes)
        return false;
    quint16 stored = 0;
    // Digits fold high nibble first: "1A2F" gives 0x1A2F.
    for (int i = 0; i < trailerDigits; ++i)
        stored = quint16(stored << 4 | hexValue(text[at + i]));
    // Truncation drops the trailer and everything after it, so the CRC covers exactly the bytes
    // before it and parsing never sees them.
    text.truncate(at);
    return crc.crc16(reinterpret_cast<const quint8*>(text.constData()), quint32(text.size()))
        == stored;
}

QByteArrayList CarDatabaseParser::nonEmptyParts(const QByteArray& line)
{
    // Doubled or trailing ';' leave empty parts, which are removed: "12;;34;" gives two parts.
    QByteArrayList parts = line.split(';');
    parts.removeAll(QByteArray());
    return parts;
}

void CarDatabaseParser::addTokens(const QByteArrayList& tokens, QList<quint8>& codes,
    QList<QString>& comments, const char* warning, quint16 firstNumber)
{
    for (const QByteArray& token : tokens) {
        // "1FLights" gives code 0x1F and comment "Lights". A one-character token such as "A" still
        // yields code 10, and its comment is the token itself.
        const QByteArray head = token.left(codeDigits);
        int code = 0;
        bool isCode = true;
        for (char c : head) {
            const int digit = hexValue(c);
            isCode = isCode && digit >= 0;
            code = code * 16 + digit;
        }
        // A bad code is only logged, with the group's first car number, but its comment is still
        // appended, so the comment list can be longer than the code list.
        if (isCode)
            codes.append(quint8(code));
        else
            qWarning("%s%u", warning, unsigned(firstNumber));
        const QByteArray comment = token.size() < codeDigits ? token : token.mid(codeDigits);
        comments.append(QString::fromUtf8(comment));
    }
}

CarData* CarDatabaseParser::buildGroup(const QByteArrayList& names, const QByteArrayList& numbers,
    const QByteArrayList& statusTokens, const QByteArrayList& controlTokens)
{
    auto* group = new CarData;
    // The caller takes exactly n numbers for n names and limits n to maxCars, so the fixed arrays
    // are never overrun; the slots past n keep number 0.
    for (int i = 0; i < names.size(); ++i) {
        group->names[i] = QString::fromUtf8(names[i]);
        group->numbers[i] = carNumber(numbers[i]);
    }
    addTokens(statusTokens, group->status, group->statusComment, statusWarning, group->numbers[0]);
    addTokens(
        controlTokens, group->control, group->controlComment, controlWarning, group->numbers[0]);
    return group;
}

int CarDatabaseParser::parse(const QByteArray& record, const CarDataSink& sink)
{
    if (!startsLikeRecord(record))
        return 0;
    QByteArray text = record;
    if (!checkTrailer(text))
        return 0;
    const QByteArrayList lines = text.split('\n');
    // A pool line plus one full triple is the least that can give a group.
    if (lines.size() < 4)
        return 0;

    QByteArrayList pool = nonEmptyParts(lines[0]);
    int emitted = 0;
    for (qsizetype first = 1; first + 2 < lines.size(); first += 3) {
        const QByteArrayList names = nonEmptyParts(lines[first]);
        const qsizetype n = names.size();
        const qsizetype left = pool.size();
        // The first group that cannot be formed ends the record. For example, a pool of five
        // numbers with two groups of three names yields one group, because the second needs three
        // numbers but only two are left.
        if (n == 0 || left == 0 || n > left || n > maxNamesPerGroup)
            break;
        const QByteArrayList statusTokens = nonEmptyParts(lines[first + 1]);
        const QByteArrayList controlTokens = nonEmptyParts(lines[first + 2]);
        if (statusTokens.size() > maxTokensPerLine || controlTokens.size() > maxTokensPerLine)
            break;
        const QByteArrayList numbers = pool.mid(0, n);
        pool.remove(0, n);
        sink(buildGroup(names, numbers, statusTokens, controlTokens));
        ++emitted;
        // Once the numbers run out, any further lines are ignored.
        if (pool.isEmpty())
            break;
    }
    return emitted;
}
