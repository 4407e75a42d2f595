#pragma once

#include <QChar>
#include <QString>

// The module writes its identifier letter and serial number as single-byte Windows-1251
// characters. Names and comments of the car database are UTF-8 and are not decoded here.
class Windows1251 {
public:
    static QChar toChar(quint8 byte);
    // One character per byte, zero bytes included.
    static QString toString(const quint8* bytes, int count);
};
