#include "filename.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr char16_t KeptBase = 0xDC00;

bool continuation(uchar byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 character at `at`, 0 when the bytes there are none (a stray byte, an
// overlong form, a surrogate, beyond U+10FFFF, cut short).
int characterLength(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype k) { return uchar(bytes.at(k)); };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    uint code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if (!continuation(byte(at + k)))
            return 0;
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

} // namespace

int FileName::keptByte(QChar unit)
{
    const char16_t code = unit.unicode();
    return code >= KeptBase + 0x80 && code <= KeptBase + 0xFF ? int(code - KeptBase) : -1;
}

QString FileName::fromNative(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = characterLength(bytes, at);
        if (length == 0) {
            name += QChar(char16_t(KeptBase + uchar(bytes.at(at))));
            ++at;
        } else {
            name += QString::fromUtf8(bytes.constData() + at, length);
            at += length;
        }
    }
    return name;
}

QByteArray FileName::toNative(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype k = 0; k < name.size(); ++k) {
        // A low surrogate after a high one is half of a character, not a kept byte.
        const bool paired = k > 0 && name.at(k - 1).isHighSurrogate();
        const int kept = paired ? -1 : keptByte(name.at(k));
        if (kept < 0)
            continue;
        bytes += QStringView(name).mid(start, k - start).toUtf8();
        bytes += char(kept);
        start = k + 1;
    }
    bytes += QStringView(name).mid(start).toUtf8();
    return bytes;
}

QString FileName::shown(const QString& name)
{
    QString text;
    text.reserve(name.size());
    for (qsizetype k = 0; k < name.size(); ++k) {
        const bool paired = k > 0 && name.at(k - 1).isHighSurrogate();
        const int kept = paired ? -1 : keptByte(name.at(k));
        if (kept < 0)
            text += name.at(k);
        else
            text += QStringLiteral("\\x%1").arg(kept, 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString FileName::absolute(const QString& name)
{
    if (toNative(name) == name.toUtf8())
        return QFileInfo(name).absoluteFilePath();
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    QByteArray folder(4096, '\0');
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + name);
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(qstrlen(folder.constData())));
    return QDir::cleanPath(fromNative(folder) + QLatin1Char('/') + name);
}
