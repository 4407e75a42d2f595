#include "firmwarefacts.h"

#include "crccalculator.h"
#include "deviceinfo.h"
#include "firmwareimage.h"
#include "firmwareimageparser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

bool FirmwareFacts::carDatabase() const
{
    return std::any_of(sections.begin(), sections.end(),
        [](const Section& section) { return section.area == CarDatabaseArea; });
}

FirmwareFacts FirmwareFacts::of(const QString& path)
{
    FirmwareFacts facts;
    const QFileInfo info(path);
    facts.path = info.absoluteFilePath();
    QFile file(path);
    if (!info.isFile()) {
        facts.reason = info.exists() ? QCoreApplication::translate("FirmwareFacts", "это не файл")
                                     : QCoreApplication::translate("FirmwareFacts", "файла нет");
        return facts;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        facts.reason = file.errorString();
        return facts;
    }
    if (file.size() > MaxFileSize) {
        facts.problem = Problem::TooLarge;
        facts.size = file.size();
        return facts;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        facts.reason = file.errorString();
        return facts;
    }
    return ofBytes(bytes, facts.path);
}

FirmwareFacts FirmwareFacts::ofBytes(const QByteArray& bytes, const QString& path)
{
    FirmwareFacts facts;
    facts.path = path;
    facts.size = bytes.size();
    facts.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    if (bytes.size() >= 4)
        facts.crc = qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - 4);
    CRCCalculator calculator;
    facts.crcValid = calculator.checkBlock32(bytes.constData(), quint32(bytes.size()));

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    FirmwareImage image;
    facts.parsed = FirmwareImageParser::parse(stream, image);
    if (facts.parsed) {
        const FirmwareSection& first = image.sections.first();
        quint8 identity[10] = { first.revisionMajor, first.revisionMinor };
        for (int i = 0; i < 4; ++i)
            identity[6 + i] = quint8(first.devID >> (8 * i));
        facts.identifier = DeviceInfo::identifier(identity);
        facts.version
            = FirmwareVersion { first.revisionMajor, first.revisionMinor, first.revision };
        for (const FirmwareSection& section : std::as_const(image.sections))
            facts.sections << Section { section.area, section.recordCount };
        facts.blocks = image.totalRecords;
    }
    facts.problem = !facts.parsed ? Problem::Malformed
        : !facts.crcValid         ? Problem::BadCrc
                                  : Problem::None;
    return facts;
}
