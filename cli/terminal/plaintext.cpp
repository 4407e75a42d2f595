#include "plaintext.h"

#include "filename.h"

namespace {

bool unsafe(QChar c)
{
    // Other_Format holds the direction marks and overrides (U+202A..U+202E, U+2066..U+2069).
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
        || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString escaped(const QString& text, bool keepLines)
{
    QString out;
    out.reserve(text.size());
    // A file name's bytes that are no text are shown as the bytes they are.
    for (const QChar c : FileName::shown(text)) {
        const bool kept = keepLines && (c == QLatin1Char('\n') || c == QLatin1Char('\t'));
        if (kept || !unsafe(c))
            out += c;
        else if (c.unicode() < 0x100)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u{%1}").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

QString PlainText::field(const QString& text) { return escaped(text, false); }

QString PlainText::lines(const QString& text) { return escaped(text, true); }
