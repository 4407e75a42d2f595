/*
 * Builds byte images for the simulator and tests: car-database records with a CRC-16 trailer,
 * settings pages and firmware files with a CRC-32 trailer, info records and firmware sections.
 * installCarDatabase writes records straight into a module's outer flash. carDatabaseSection packs
 * the same records into a file section at those same addresses. Firmware sections get a version
 * marker at the start of their last record. sampleCarDatabase derives every group from the record
 * and group indices, so equal arguments give equal bytes.
 */
#include "scenariobuilder.h"

#include "crccalculator.h"
#include "protocolcodes.h"
#include "simmodule.h"

namespace {

// Appends the lowest width bytes of value, least significant first. For example, 0x1234 with width
// 2 gives 0x34, 0x12.
void appendLe(QByteArray& bytes, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes += char(quint8(value >> (8 * i)));
}

// Each token becomes its code as two upper-case hex digits followed by its comment, and tokens are
// joined by ';'. For example, (10, "x") becomes "0Ax".
QByteArray tokens(const QList<QPair<quint8, QString>>& list)
{
    QByteArrayList parts;
    for (const auto& token : list)
        parts << QByteArray::number(token.first, 16).rightJustified(2, '0').toUpper()
                + token.second.toUtf8();
    return parts.join(';');
}

} // namespace

QByteArray ScenarioBuilder::carRecord(const QByteArray& text)
{
    CRCCalculator crc;
    // The check covers only the text, not the trailer that follows it.
    const quint16 check
        = crc.crc16(reinterpret_cast<const quint8*>(text.constData()), quint32(text.size()));
    // rightJustified pads a short check: 0x3F becomes "003F".
    return text + QByteArray::number(check, 16).rightJustified(4, '0').toUpper() + "\xFF\xFF";
}

QByteArray ScenarioBuilder::carRecordText(const QList<SimCarGroup>& groups)
{
    QByteArray text;
    for (const auto& group : groups) {
        // Every group's numbers come first, each padded to at least four digits and followed by
        // ';', so 7 becomes "0007;". Longer numbers keep all their digits.
        for (quint16 number : group.numbers)
            text += QByteArray::number(number).rightJustified(4, '0') + ';';
    }
    for (const auto& group : groups) {
        QByteArrayList names;
        for (const auto& name : group.names)
            names << name.toUtf8();
        // Each group then adds three lines, each led by a newline: names joined by ';', status
        // tokens, control tokens. The text ends with one more newline.
        text += '\n' + names.join(';') + '\n' + tokens(group.status) + '\n' + tokens(group.control);
    }
    return text + '\n';
}

QByteArray ScenarioBuilder::carRecord(const QList<SimCarGroup>& groups)
{
    return carRecord(carRecordText(groups));
}

// Uses the same block size and record offset as SettingsReader. Block 3 gives 0x6000 + 0x1840 =
// 0x7840.
quint32 ScenarioBuilder::recordAddress(int block) { return quint32(block) * 0x2000 + 0x1840; }

void ScenarioBuilder::installCarDatabase(
    SimModule& module, const QList<QByteArray>& records, int firstBlock)
{
    for (int i = 0; i < records.size(); ++i)
        module.writeOuterFlash(recordAddress(firstBlock + i), records[i]);
}

QByteArray ScenarioBuilder::withCrc32Trailer(const QByteArray& bytes)
{
    CRCCalculator crc;
    QByteArray out = bytes;
    // The CRC-32 of every preceding byte is appended least significant byte first.
    appendLe(out, crc.crc32(bytes.constData(), qint32(bytes.size())), 4);
    return out;
}

QByteArray ScenarioBuilder::settingsPage(quint16 carNumber, const QList<bool>& flags)
{
    QByteArray page(1020, 0);
    // Same layout as SettingsBlock: tens and units in byte 0, thousands and hundreds in byte 1. So
    // 1234 gives 0x34, 0x12.
    page[0] = char(((carNumber / 10) % 10) * 16 + carNumber % 10);
    page[1] = char((carNumber / 1000) * 16 + (carNumber / 100) % 10);
    for (int i = 0; i < 14; ++i) {
        // Skips byte 9 the way SettingsBlock::flagOffset does. A flag missing from the list reads
        // false through QList::value and is written as off.
        const int offset = i < 7 ? 2 + i : 3 + i;
        page[offset] = char(flags.value(i) ? 1 : 2);
    }
    page[9] = 2;
    // Bytes the programmer does not interpret must survive a read and a save unchanged.
    for (int i = 17; i < 1020; ++i)
        page[i] = char((i * 7 + 3) & 0xFF);
    return withCrc32Trailer(page);
}

QByteArray ScenarioBuilder::infoRecord(quint8 revisionMajor, quint8 revisionMinor, quint32 revision,
    const QByteArray& devID, const QByteArray& serial)
{
    QByteArray record(Protocol::InfoRecordSize, 0);
    record[0] = char(revisionMajor);
    record[1] = char(revisionMinor);
    for (int i = 0; i < 4; ++i) {
        record[2 + i] = char(quint8(revision >> (8 * i)));
        record[6 + i] = i < devID.size() ? devID[i] : char(0);
    }
    // Replaces exactly as many bytes as it inserts, so the record keeps its size. Serial bytes
    // past the 21st are dropped.
    record.replace(12, qMin(21, int(serial.size())), serial.left(21));
    return record;
}

QByteArray ScenarioBuilder::firmwareFile(const QList<SimFirmwareSection>& sections)
{
    QByteArray body;
    for (const auto& section : sections) {
        // Section header: area, devID cut or zero-padded to 4 bytes, aux byte, major, minor, then
        // revision, record size and record count as 4-byte little-endian values.
        body += char(section.area);
        body += section.devID.left(4).leftJustified(4, '\0');
        body += char(section.auxByte);
        body += char(section.revisionMajor);
        body += char(section.revisionMinor);
        appendLe(body, section.revision, 4);
        appendLe(body, section.recordSize, 4);
        appendLe(body, quint32(section.records.size()), 4);
        // Each record takes recordSize bytes: a 4-byte address, the data and a 2-byte check. The
        // default 1030 leaves 1024 data bytes; longer data is cut and shorter data zero-padded.
        const int dataSize = int(section.recordSize) - 6;
        for (const auto& record : section.records) {
            appendLe(body, record.address, 4);
            body += record.data.left(dataSize).leftJustified(dataSize, '\0');
            appendLe(body, record.blockCheck, 2);
        }
    }
    QByteArray file;
    // The leading size counts itself, the body and the trailing CRC-32. A 100-byte body gives 108,
    // the final file length.
    appendLe(file, quint32(4 + body.size() + 4), 4);
    return withCrc32Trailer(file + body);
}

SimFirmwareSection ScenarioBuilder::firmwareSection(int blocks, quint32 address, quint8 area)
{
    SimFirmwareSection section;
    section.area = area;
    for (int i = 0; i < blocks; ++i) {
        SimFirmwareRecord record;
        // Records lie 1024 bytes apart. Their fill pattern shifts by 13 per record so neighbouring
        // blocks differ, and their checks count up from 0x1000.
        record.address = address + quint32(i) * 1024;
        record.data.resize(1024);
        for (int b = 0; b < 1024; ++b)
            record.data[b] = char((b + i * 13) & 0xFF);
        record.blockCheck = quint16(0x1000 + i);
        section.records.append(record);
    }
    // Overwrites the start of the last record with the section's own version. With zero blocks
    // nothing is stamped.
    stampVersion(section);
    return section;
}

SimFirmwareSection ScenarioBuilder::carDatabaseSection(int blocks)
{
    return firmwareSection(blocks, 0, 2);
}

SimFirmwareSection ScenarioBuilder::carDatabaseSection(const QList<QByteArray>& records)
{
    constexpr int Block = 1024;
    // Starts as an empty area-2 section with default version fields. Having no records yet, it
    // carries no marker.
    SimFirmwareSection section = firmwareSection(0, 0, 2);
    for (int i = 0; i < records.size(); ++i) {
        // Whole blocks from the start of the record's block, erased bytes around the record.
        const quint32 address = recordAddress(i);
        // Record 0 lies at 0x1840 and its block starts at 0x1800. So 0x40 erased bytes come first,
        // then the record, then 0xFF up to the next 1024-byte boundary.
        const quint32 first = address - address % Block;
        QByteArray bytes(int(address - first), char(0xFF));
        bytes += records[i];
        // The outer modulo makes the padding zero when the bytes already end on a boundary.
        bytes += QByteArray((Block - bytes.size() % Block) % Block, char(0xFF));
        for (int at = 0; at < bytes.size(); at += Block) {
            SimFirmwareRecord record;
            record.address = first + quint32(at);
            record.data = bytes.mid(at, Block);
            // Checks count up from 0x2000 across all records of the section.
            record.blockCheck = quint16(0x2000 + section.records.size());
            section.records.append(record);
        }
    }
    return section;
}

QByteArray ScenarioBuilder::versionMarker(quint8 major, quint8 minor, quint32 revision)
{
    // Marker layout: the tag, major, minor, then the revision as 4 little-endian bytes.
    QByteArray marker = SimModule::VersionMarkerTag;
    marker += char(major);
    marker += char(minor);
    appendLe(marker, revision, 4);
    return marker;
}

void ScenarioBuilder::stampVersion(SimFirmwareSection& section)
{
    stampVersion(section, section.revisionMajor, section.revisionMinor, section.revision);
}

void ScenarioBuilder::stampVersion(
    SimFirmwareSection& section, quint8 major, quint8 minor, quint32 revision)
{
    // A section without records, or whose last record is shorter than the marker, is left as it
    // is.
    if (section.records.isEmpty())
        return;
    QByteArray& data = section.records.last().data;
    const QByteArray marker = versionMarker(major, minor, revision);
    if (data.size() >= marker.size())
        data.replace(0, marker.size(), marker);
}

QList<QByteArray> ScenarioBuilder::sampleCarDatabase(int records)
{
    static const QStringList makes = {
        QStringLiteral("Лада Веста"),
        QStringLiteral("Лада Гранта"),
        QStringLiteral("УАЗ Патриот"),
        QStringLiteral("ГАЗель Next"),
        QStringLiteral("Kia Rio"),
        QStringLiteral("Hyundai Solaris"),
        QStringLiteral("Škoda Octavia"),
        QStringLiteral("Volkswagen Polo"),
        QStringLiteral("Renault Logan"),
        QStringLiteral("Toyota Camry"),
        QStringLiteral("Nissan X-Trail"),
        QStringLiteral("Chevrolet Niva"),
        QStringLiteral("Лада Нива Легенда"),
        QStringLiteral("Mitsubishi Outlander"),
        QStringLiteral("Ford Focus"),
        QStringLiteral("Mazda CX-5"),
    };
    static const QList<QPair<quint8, QString>> status = {
        { 2, QStringLiteral("все двери") },
        { 3, QString() },
        { 4, QStringLiteral("кроме рестайлинга") },
        { 5, QString() },
        { 7, QStringLiteral("только АКПП") },
        { 8, QString() },
        { 9, QString() },
    };
    static const QList<QPair<quint8, QString>> control = {
        { 1, QString() },
        { 3, QStringLiteral("Иммобилайзер штатный") },
        { 5, QString() },
        { 7, QStringLiteral("при наличии") },
        { 9, QString() },
        { 10, QStringLiteral("окна и люк") },
    };
    QList<QByteArray> database;
    // Numbers run on from 101 across all groups and records.
    quint16 number = 101;
    for (int r = 0; r < records; ++r) {
        QList<SimCarGroup> groups;
        for (int g = 0; g < 6; ++g) {
            SimCarGroup group;
            // Each group holds 1 to 3 cars. For example, record 0, group 2 has 1 + 2 % 3 = 3 cars.
            const int cars = 1 + (r + g) % 3;
            for (int c = 0; c < cars; ++c) {
                const QString make = makes[(r * 5 + g * 3 + c) % makes.size()];
                // Makes and model years (2008..2024) follow from the indices, and the same make
                // can recur within a record.
                group.names << QStringLiteral("%1 %2").arg(make).arg(2008 + (r + g + c) % 17);
                group.numbers << number++;
            }
            for (int s = 0; s < status.size(); ++s) {
                // Roughly three status tokens in four and two control tokens in three are kept.
                // Which ones varies with record and group.
                if ((r + g + s) % 4 != 0)
                    group.status << status[s];
            }
            for (int c = 0; c < control.size(); ++c) {
                if ((r + 2 * g + c) % 3 != 0)
                    group.control << control[c];
            }
            groups << group;
        }
        database << carRecord(groups);
    }
    return database;
}
