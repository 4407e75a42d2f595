#pragma once

#include <QByteArray>
#include <QString>

// A file's name is bytes to the system, and any bytes but '/' and NUL are a name it accepts; a
// QString holds text. Names that are UTF-8 are kept as their text; each byte that is not part of
// a UTF-8 character is kept as the lone low surrogate U+DC80..U+DCFF, which no UTF-8 text holds,
// so the name goes back to exactly its bytes. Qt's own conversions put U+FFFD in place of such
// bytes (a file that is there reads as missing, one written gets another name): a name from the
// command line or a folder is opened, written and shown through here.
class FileName {
public:
    static QString fromNative(const QByteArray& bytes);
    static QByteArray toNative(const QString& name);
    // The name for a person: each kept byte as \xNN.
    static QString shown(const QString& name);
    // The absolute, cleaned path, with its kept bytes (QFileInfo::absoluteFilePath() loses them).
    static QString absolute(const QString& name);
    // The byte a lone surrogate keeps, or -1 for any other code unit.
    static int keptByte(QChar unit);
};
