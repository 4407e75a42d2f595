#pragma once

#include <QObject>
#include <QString>

// The two checksums of the module: CRC-16/CCITT-FALSE protects every answer the module sends,
// and a CRC-32 in which every byte is widened to a 32-bit word (as the module's hardware CRC unit
// sees it) protects firmware files, written blocks and the settings page.
class CRCCalculator : public QObject {
    Q_OBJECT
public:
    explicit CRCCalculator(QObject* parent = nullptr);

    quint16 crc16(const quint8* data, quint32 length);
    bool checkBlock16(const quint8* data, qint32 length);
    quint32 crc32(const char* data, qint32 length);
    bool checkBlock32(const char* data, quint32 length);
    bool checkFile(const QString& fileName);

private:
    quint16 crc16Value = 0xFFFF;
    quint32 crc32Value = 0xFFFFFFFF;
};
