/*
 * Turns minisign public-key text into a MinisignKey and writes key ids as text. parse() keeps the
 * single non-comment line and splits its decoded bytes into tag, id and key. idText() and
 * normalizedId() both end in QString::number(…, 16).toUpper(), so an id read from a key and one
 * typed by a person compare as equal strings.
 */
#include "minisignkey.h"

#include <QList>

namespace {

constexpr int IdSize = 8;
constexpr int KeySize = 32;

} // namespace

std::optional<MinisignKey> MinisignKey::parse(const QByteArray& text)
{
    // The key is the first line that is not a comment; a file with more than that is no key.
    QByteArray line;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith("untrusted comment:"))
            continue;
        // A second non-comment line means the text is not one key, so nothing is returned instead
        // of keeping the first.
        if (!line.isEmpty())
            return std::nullopt;
        line = trimmed;
    }
    const auto result
        = QByteArray::fromBase64Encoding(line, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    const QByteArray& decoded = *result;
    // The decoded line must be 2 + 8 + 32 = 42 bytes; text with only comments leaves an empty
    // line, which fails here.
    if (decoded.size() != 2 + IdSize + KeySize || !decoded.startsWith("Ed"))
        return std::nullopt;
    MinisignKey key;
    key.id = decoded.mid(2, IdSize);
    key.publicKey = decoded.mid(2 + IdSize, KeySize);
    return key;
}

QString MinisignKey::idText(const QByteArray& id)
{
    quint64 value = 0;
    // Walks from the last byte down, so the first byte lands lowest: bytes 01 followed by seven
    // zeros give 1, printed "1".
    for (qsizetype i = id.size() - 1; i >= 0; --i)
        value = (value << 8) | quint8(id[i]);
    return QString::number(value, 16).toUpper();
}

QString MinisignKey::normalizedId(const QString& written)
{
    QString digits = written.trimmed().toUpper();
    if (digits.startsWith(QLatin1String("0X")))
        digits = digits.mid(2);
    // More than 16 hex digits cannot fit in eight bytes.
    if (digits.isEmpty() || digits.size() > 2 * IdSize)
        return QString();
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok)
        return QString();
    return QString::number(value, 16).toUpper();
}
