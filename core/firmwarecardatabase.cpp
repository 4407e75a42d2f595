/*
 * Works out which cars a firmware image's car database offers, and with which status and control
 * functions, without a module. It rebuilds the outer flash as the write would leave it. It then
 * reads each block's record the way the module's read does and hands it to the car database
 * parser.
 */
#include "firmwarecardatabase.h"

#include "cardatabaseparser.h"
#include "firmwarefacts.h"
#include "firmwareimageparser.h"
#include "settingsreader.h"

namespace {

// The outer flash after the write: erased, then the file's records where they go.
QByteArray outerFlashOf(const FirmwareImage& image)
{
    quint32 end = 0;
    for (const FirmwareSection& section : image.sections) {
        if (section.area != FirmwareFacts::CarDatabaseArea)
            continue;
        for (const FirmwareRecord& record : section.records) {
            // Summed in 64 bits so an address near the top cannot wrap. A record ending past
            // MaxOuterFlash adds nothing to end, and the second pass copies only records ending
            // within end, so it is left out entirely.
            const quint64 last = quint64(record.address) + quint64(record.data.size());
            if (last <= FirmwareCarDatabase::MaxOuterFlash)
                end = qMax(end, quint32(last));
        }
    }
    // Gaps between records stay 0xFF, the erased value that recordText() stops at.
    QByteArray flash(int(end), char(0xFF));
    for (const FirmwareSection& section : image.sections) {
        if (section.area != FirmwareFacts::CarDatabaseArea)
            continue;
        for (const FirmwareRecord& record : section.records) {
            if (quint64(record.address) + quint64(record.data.size()) <= quint64(end))
                flash.replace(int(record.address), record.data.size(), record.data);
        }
    }
    return flash;
}

// A record's text as the module's read takes it: chunk by chunk until erased flash shows, the
// block holds no record, or the text is longer than any record.
QByteArray recordText(const QByteArray& flash, int start)
{
    constexpr int chunkLength = int(SettingsReader::ChunkLength);
    QByteArray text;
    for (int at = start;; at += chunkLength) {
        QByteArray chunk = flash.mid(at, chunkLength);
        // A chunk cut short by the flash's end is padded with 0xFF as erased flash reads, so a
        // record ends there.
        chunk += QByteArray(chunkLength - chunk.size(), char(0xFF));
        text += chunk;
        if (chunk.count(char(0xFF)) >= 2 || !CarDatabaseParser::startsLikeRecord(text)
            || text.size() > SettingsReader::MaxRecordText)
            return text;
    }
}

} // namespace

QHash<quint16, CarOffer> FirmwareCarDatabase::offersOf(const FirmwareImage& image)
{
    const QByteArray flash = outerFlashOf(image);
    QHash<quint16, CarOffer> offers;
    CarDatabaseParser parser;
    // A block is read only while its record's start, RecordOffset into the block, lies inside the
    // flash.
    for (quint64 block = 0; block + SettingsReader::RecordOffset < quint64(flash.size());
         block += SettingsReader::BlockSize) {
        parser.parse(recordText(flash, int(block + SettingsReader::RecordOffset)),
            [&offers](CarData* group) {
                // The numbers stop at the first zero or at maxCars; a car number in a later group
                // replaces the earlier entry. The callback owns each group and deletes it.
                for (int k = 0; k < CarData::maxCars && group->numbers[k] != 0; ++k)
                    offers.insert(group->numbers[k], { group->status, group->control });
                delete group;
            });
    }
    return offers;
}
