/*
 * Resets the caller's two flags and the page buffer, then runs up to two phases. readSettingsPage
 * opens the settings area, reads the page chunk by chunk into page and closes the area.
 * scanDatabase opens the outer flash, reads each block's record text and hands it to the parser
 * with the sink. Every request goes through the shared params buffer, which is filled just before
 * it is sent. A completed read returns the page under DoneSettingsLoaded, even after a
 * database-only read, where the page stays all zeros.
 */
#include "settingsreader.h"

#include "protocolcodes.h"

#include <cstring>
#include <utility>

using namespace Protocol;

SettingsReader::SettingsReader(
    HidTransport& transport, bool& settingsReadable, bool& settingsReadFailed, CarDataSink sink)
    : transport(transport)
    , readable(settingsReadable)
    , readFailed(settingsReadFailed)
    , sink(std::move(sink))
{
}

void SettingsReader::setDatabaseProgress(std::function<void(qint32)> progress)
{
    databaseProgress = std::move(progress);
}

std::optional<Result> SettingsReader::read(hid_device* device, quint8 mode, quint32 outerFlashSize)
{
    readable = true;
    readFailed = false;
    probing = mode == ProbeSettings;
    page = QByteArray(SettingsPageSize, 0);

    if (mode != ReadDatabaseOnly) {
        std::optional<Result> report;
        // A probe asks for one 59-byte chunk instead of the whole 1024-byte page.
        const quint32 total = probing ? ChunkLength : SettingsPageSize;
        // A probe always returns after this step. Its report is set only when a send failed or an
        // answer failed for a reason other than refusal.
        if (readSettingsPage(device, total, report) == Next::Stop || probing)
            return report;
        if (mode == ReadSettingsOnly)
            return loadedPage();
    }
    const Result scanned = scanDatabase(device, outerFlashSize);
    // Any database error replaces the page result.
    return scanned.error == ResultOk ? loadedPage() : scanned;
}

Result SettingsReader::loadedPage() const
{
    Result loaded;
    loaded.cmd = DoneSettingsLoaded;
    std::memcpy(loaded.data, page.constData(), SettingsPageSize);
    return loaded;
}

// One exchange in the settings area. A probe takes a refused answer as "settings unreadable"
// and goes on (or, at the close, ends quietly); a full read takes it as a failure.
SettingsReader::Next SettingsReader::settingsExchange(hid_device* device, quint8 cmd,
    quint32 answerLength, bool closing, Result& answer, std::optional<Result>& report)
{
    const Result sent = transport.sendData(device, cmd, params, noData, 0);
    if (sent.error != ResultOk) {
        report = sent;
        return Next::Stop;
    }
    answer = transport.readData(device, CmdRead, answerLength);
    if (answer.error == ResultOk)
        return Next::GoOn;
    if (answer.error == ErrRejected && probing) {
        readable = false;
        return closing ? Next::Stop : Next::GoOn;
    }
    readFailed = true;
    report = answer;
    return Next::Stop;
}

SettingsReader::Next SettingsReader::readSettingsPage(
    hid_device* device, quint32 total, std::optional<Result>& report)
{
    Result answer;
    // Clearing params first keeps an earlier address or length out of the open and close requests.
    std::memset(params, 0, sizeof params);
    HidTransport::fillAddress(params, quint8(AreaSettings));
    if (settingsExchange(device, CmdWriteBegin, 0, false, answer, report) == Next::Stop)
        return Next::Stop;

    quint32 chunk = 0;
    for (quint32 done = 0; done < total; done += chunk) {
        // For example, 1024 bytes take 17 full chunks (1003 bytes) and a last chunk of 21. chunk
        // keeps that last length for the close.
        chunk = qMin(total - done, ChunkLength);
        HidTransport::fillAddress(params, SettingsAddress + done, chunk);
        if (settingsExchange(device, CmdRead, chunk, false, answer, report) == Next::Stop)
            return Next::Stop;
        // A chunk refused during a probe brings no data, so that part of page stays zero.
        if (answer.error == ResultOk)
            std::memcpy(page.data() + done, answer.data, chunk);
    }

    std::memset(params, 0, sizeof params);
    HidTransport::fillAddress(params, quint8(AreaSettings));
    // The close expects an answer as long as the last chunk. A refusal here stops a probe with no
    // report.
    return settingsExchange(device, CmdWriteEnd, chunk, true, answer, report);
}

Result SettingsReader::scanDatabase(hid_device* device, quint32 outerFlashSize)
{
    Result answer = areaExchange(device, CmdWriteBegin, AreaOuterFlash, 0);
    if (answer.error != ResultOk)
        return answer;
    qint32 reported = -1;
    // Blocks step by 8 KB. A block whose record offset lies beyond the flash is skipped.
    for (quint64 block = 0; block < outerFlashSize; block += BlockSize) {
        const quint64 start = block + RecordOffset;
        if (start >= outerFlashSize)
            continue;
        QByteArray text;
        if (std::optional<Result> failed = readRecordText(device, quint32(start), text))
            return *failed;
        parser.parse(text, sink);
        // With a 0x40000-byte flash, block 0 gives 8192*100/262144 = 3 (truncated). reported makes
        // each percentage show once, and qMin keeps a flash size that is not a whole number of
        // blocks at or under 100.
        const auto percent = qint32((block + BlockSize) * 100 / outerFlashSize);
        if (databaseProgress && percent > reported) {
            reported = percent;
            databaseProgress(qMin(percent, 100));
        }
    }
    // The outer-flash close runs only after every block was read, and its answer is the scan's
    // result.
    return areaExchange(device, CmdWriteEnd, AreaOuterFlash, ChunkLength);
}

// Reads chunks until the erased flash after the record shows (two 0xFF bytes in a chunk), the
// block holds no record, or the text is longer than any record can be.
std::optional<Result> SettingsReader::readRecordText(
    hid_device* device, quint32 start, QByteArray& text)
{
    for (quint32 address = start;; address += ChunkLength) {
        const Result answer = readChunk(device, address, ChunkLength);
        // A failed chunk read ends the whole database scan with that Result.
        if (answer.error != ResultOk)
            return answer;
        const QByteArray chunk(reinterpret_cast<const char*>(answer.data), ChunkLength);
        text += chunk;
        if (chunk.count(char(0xFF)) >= 2 || !CarDatabaseParser::startsLikeRecord(text)
            || text.size() > MaxRecordText)
            return std::nullopt;
    }
}

Result SettingsReader::areaExchange(
    hid_device* device, quint8 cmd, quint8 area, quint32 answerLength)
{
    std::memset(params, 0, sizeof params);
    HidTransport::fillAddress(params, area);
    return transport.exchange(device, cmd, params, noData, 0, CmdRead, answerLength);
}

Result SettingsReader::readChunk(hid_device* device, quint32 address, quint32 length)
{
    HidTransport::fillAddress(params, address, length);
    return transport.exchange(device, CmdRead, params, noData, 0, CmdRead, length);
}
