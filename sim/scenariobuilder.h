#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class SimModule;

// One car group of a car-database record: names with their numbers, and the status and
// control functions as (code, comment) tokens.
struct SimCarGroup {
    QStringList names;
    QList<quint16> numbers;
    QList<QPair<quint8, QString>> status;
    QList<QPair<quint8, QString>> control;
};

struct SimFirmwareRecord {
    quint32 address = 0;
    QByteArray data;
    quint16 blockCheck = 0;
};

struct SimFirmwareSection {
    quint8 area = 4;
    QByteArray devID = QByteArray("T\x01\x02\x03", 4);
    quint8 auxByte = 0;
    quint8 revisionMajor = 1;
    quint8 revisionMinor = 2;
    quint32 revision = 35;
    quint32 recordSize = 1030;
    QList<SimFirmwareRecord> records;
};

// Builds the module contents and files that tests and the demo need, in the formats the module
// and the programmer share.
class ScenarioBuilder {
public:
    // Record text with its trailer: four upper-case hex digits of the CRC-16 of the text, then
    // two 0xFF bytes.
    static QByteArray carRecord(const QByteArray& text);
    static QByteArray carRecordText(const QList<SimCarGroup>& groups);
    static QByteArray carRecord(const QList<SimCarGroup>& groups);
    // Writes record k at the record offset of block k of the outer flash.
    static void installCarDatabase(
        SimModule& module, const QList<QByteArray>& records, int firstBlock = 0);
    static quint32 recordAddress(int block);

    // A settings page: BCD car number, 14 flags (1 on, 2 off), byte 9 = 2, bytes 17..1019 a
    // recognisable pattern, CRC-32 in bytes 1020..1023.
    static QByteArray settingsPage(quint16 carNumber, const QList<bool>& flags);
    static QByteArray withCrc32Trailer(const QByteArray& bytes);

    static QByteArray infoRecord(quint8 revisionMajor, quint8 revisionMinor, quint32 revision,
        const QByteArray& devID, const QByteArray& serial);

    // A firmware file: fileSize, the sections, CRC-32 trailer.
    static QByteArray firmwareFile(const QList<SimFirmwareSection>& sections);
    // One section of `blocks` 1024-byte records at consecutive addresses from `address`. Its
    // last record carries the version marker of the section's version (stampVersion()).
    static SimFirmwareSection firmwareSection(
        int blocks, quint32 address = 0x08004000, quint8 area = 4);
    // A section for the outer flash (area 2), which the erase before every write clears: a car
    // database the file brings along, `blocks` blocks from address 0.
    static SimFirmwareSection carDatabaseSection(int blocks = 1);
    // The same carrying these car-database records where installCarDatabase() puts them, in
    // whole 1024-byte blocks with erased bytes (0xFF) around each record.
    static SimFirmwareSection carDatabaseSection(const QList<QByteArray>& records);
    // What a simulated module runs once a firmware area took all of a file: the first bytes of
    // the last block name the version it reports from then on (SimModule). A section whose
    // version fields were changed is stamped again; one stamped with other numbers makes a
    // file whose module reports another version than the file's.
    static void stampVersion(SimFirmwareSection& section);
    static void stampVersion(
        SimFirmwareSection& section, quint8 major, quint8 minor, quint32 revision);
    static QByteArray versionMarker(quint8 major, quint8 minor, quint32 revision);

    // A realistic car database for the demo and benchmarks: Cyrillic and Latin names,
    // duplicates, comments; `records` records of 1-2 KB.
    static QList<QByteArray> sampleCarDatabase(int records);
};
