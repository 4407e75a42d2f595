/*
 * Parses a feed's index.json into a serial, an expiry time and a list of firmware entries, and
 * rejects the whole catalogue when any entry is malformed. Entries are checked field by field, and
 * the first bad one supplies the problem text. newestFor picks, among the entries for one
 * identifier, the one with the highest version.
 */
#include "feedindex.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FeedIndex", text); }

// Whole numbers only: JSON has no integers, and 1.5 or 1e300 are not a serial nor a size.
std::optional<qint64> wholeNumber(const QJsonValue& value, qint64 max)
{
    // JSON numbers arrive as doubles, and the round trip through qint64 rejects fractions: 1.5
    // becomes 1 and no longer equals itself, while 3.0 passes. The upper bound is checked before
    // the cast, so a value too large for qint64 is never converted.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > double(max) || number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}

std::optional<QString> optionalText(const QJsonValue& value)
{
    // Absent or null notes become empty text; any other type that is not a string fails the entry.
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<FeedIndex::Entry> entryOf(const QJsonValue& value, QString* problem)
{
    const QJsonObject object = value.toObject();
    FeedIndex::Entry entry;
    entry.identifier = object.value("identifier").toString();
    const std::optional<FirmwareVersion> version
        = FirmwareVersion::fromText(object.value("version").toString());
    entry.file = object.value("file").toString();
    // 2^52 keeps sizes within the range in which a double holds whole numbers exactly.
    const std::optional<qint64> size = wholeNumber(object.value("size"), qint64(1) << 52);
    entry.sha256 = object.value("sha256").toString().toLatin1();
    // Lowercase only: an uppercase hash is refused rather than folded, because it is later
    // compared byte for byte with the lowercase hex digest that toHex produces.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const QJsonObject notes = object.value("notes").toObject();
    const std::optional<QString> ru = optionalText(notes.value("ru"));
    const std::optional<QString> en = optionalText(notes.value("en"));
    // notes may be missing, but when present it must be an object; otherwise toObject would read a
    // non-object as empty notes and let it pass.
    const bool notesOk = object.value("notes").isUndefined() || object.value("notes").isObject();
    // All fields are read first and judged together, so one message covers any missing or wrong
    // field, and the identifier, when present, names the entry.
    if (!value.isObject() || entry.identifier.isEmpty() || !version || entry.file.isEmpty() || !size
        || !hex.match(QString::fromLatin1(entry.sha256)).hasMatch() || !notesOk || !ru || !en) {
        *problem = tr("запись о прошивке %1 неполна или неверна (нужны identifier, version, file, "
                      "size и sha256 из 64 шестнадцатеричных цифр)")
                       .arg(entry.identifier.isEmpty() ? QStringLiteral("?") : entry.identifier);
        return std::nullopt;
    }
    entry.version = *version;
    entry.size = *size;
    entry.notesRu = *ru;
    entry.notesEn = *en;
    return entry;
}

} // namespace

QUrl FeedIndex::Entry::url(const QUrl& index) const { return index.resolved(QUrl(file)); }

std::optional<FeedIndex> FeedIndex::parse(const QByteArray& bytes, QString* problem)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (!document.isObject()) {
        *problem = tr("index.json не документ JSON: %1").arg(error.errorString());
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    FeedIndex index;
    const std::optional<qint64> serial
        = wholeNumber(object.value("serial"), std::numeric_limits<qint64>::max() / 2);
    index.expires = QDateTime::fromString(object.value("expires").toString(), Qt::ISODateWithMs);
    // RFC 3339 always names its offset: a time without one would mean another moment on every
    // bench.
    const bool zoned = index.expires.isValid() && index.expires.timeSpec() != Qt::LocalTime;
    if (!serial || !zoned || !object.value("firmware").isArray()) {
        *problem = tr("в index.json нет serial (целое число), expires (дата RFC 3339) или "
                      "списка firmware");
        return std::nullopt;
    }
    index.serial = *serial;
    // Entries are taken in file order, and duplicates are kept as they come.
    for (const QJsonValue& value : object.value("firmware").toArray()) {
        const std::optional<Entry> entry = entryOf(value, problem);
        if (!entry)
            return std::nullopt;
        index.firmware << *entry;
    }
    return index;
}

std::optional<FeedIndex::Entry> FeedIndex::newestFor(const QString& identifier) const
{
    std::optional<Entry> newest;
    for (const Entry& entry : firmware) {
        // Only a strictly newer version replaces the current choice, so among equal versions the
        // first one listed wins. No match gives an empty optional.
        if (entry.identifier == identifier && (!newest || newest->version < entry.version))
            newest = entry;
    }
    return newest;
}
