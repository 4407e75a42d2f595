/*
 * Plays the module's side of the HID protocol. hostWrite gathers output reports into a request;
 * takeRequest logs it, shows it to the observer, applies the fault set for its exchange number and
 * builds the answer in answerFor; queueAnswer cuts the answer into timed input reports that
 * hostRead hands out. Blocks written into an open area are staged until a write-end commits them,
 * while an erase acts at once. One mutex guards all state and is released around sleeps, the
 * hold-file wait and the observer, and answerReady wakes readers when reports are queued or the
 * plug state changes.
 */
#include "simmodule.h"

#include "crccalculator.h"
#include "protocolcodes.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <thread>

using namespace Protocol;

namespace {

// A refused request is answered with these two bytes in place of the answer header, then the
// command byte, with no payload or CRC.
constexpr quint8 RejectHeader0 = 0x15;
constexpr quint8 RejectHeader1 = 0xEA;

// Callers read only at offsets inside a request already cut to its expected length.
quint32 le32(const QByteArray& bytes, int at)
{
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8
        | quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
}

quint16 le16(const QByteArray& bytes, int at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint16 crc16Of(const QByteArray& bytes)
{
    CRCCalculator crc;
    return crc.crc16(reinterpret_cast<const quint8*>(bytes.constData()), quint32(bytes.size()));
}

QByteArray header(quint8 cmd)
{
    QByteArray answer(3, 0);
    answer[0] = char(AnswerHeader0);
    answer[1] = char(AnswerHeader1);
    answer[2] = char(cmd);
    return answer;
}

QByteArray rejection(quint8 cmd)
{
    QByteArray answer(3, 0);
    answer[0] = char(RejectHeader0);
    answer[1] = char(RejectHeader1);
    answer[2] = char(cmd);
    return answer;
}

// The CRC covers the payload only, not the header, and is appended low byte first; a query answer
// is 3 + InfoRecordSize + 2 bytes.
QByteArray withCrc16(QByteArray answer, const QByteArray& payload)
{
    const quint16 check = crc16Of(payload);
    answer += payload;
    answer += char(check & 0xFF);
    answer += char(check >> 8);
    return answer;
}

QByteArray defaultInfoRecord()
{
    // Bytes not set below stay zero.
    QByteArray record(InfoRecordSize, 0);
    record[0] = 1; // revision 1.2.34
    record[1] = 2;
    record[2] = 34;
    record[6] = 'T'; // device T-0102-0300
    record[7] = 0x01;
    record[8] = 0x02;
    record[9] = 0x03;
    const QByteArray serial = "TCT-2026-000000012345";
    record.replace(12, serial.size(), serial);
    return record;
}

} // namespace

// frameGrid is fixed at construction and anchors every 1 ms frame boundary used by pacing.
SimModule::SimModule()
    : frameGrid(Clock::now())
    , outerFlash(OuterFlashSmall)
    , settings(SettingsPageSize, char(0xFF))
    , info(defaultInfoRecord())
{
}

void SimModule::setOuterFlashSize(quint32 size)
{
    std::lock_guard<std::mutex> guard(mutex);
    outerFlash.resize(size);
}

quint32 SimModule::outerFlashSize() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return outerFlash.size();
}

void SimModule::writeOuterFlash(quint32 address, const QByteArray& bytes)
{
    std::lock_guard<std::mutex> guard(mutex);
    outerFlash.write(address, bytes);
}

QByteArray SimModule::readOuterFlash(quint32 address, quint32 length) const
{
    std::lock_guard<std::mutex> guard(mutex);
    return outerFlash.read(address, length);
}

void SimModule::setSettingsPage(const QByteArray& page)
{
    std::lock_guard<std::mutex> guard(mutex);
    // A longer page is cut to SettingsPageSize and a shorter one is padded with 0xFF (erased).
    settings = page.left(SettingsPageSize);
    settings.resize(SettingsPageSize, char(0xFF));
}

QByteArray SimModule::settingsPage() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return settings;
}

void SimModule::setInfoRecord(const QByteArray& record45)
{
    std::lock_guard<std::mutex> guard(mutex);
    // Unlike the settings page, the info record is padded with zeros.
    info = record45.left(InfoRecordSize);
    info.resize(InfoRecordSize, 0);
}

QByteArray SimModule::infoRecord() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return info;
}

QByteArray SimModule::area(quint8 code) const
{
    std::lock_guard<std::mutex> guard(mutex);
    return firmwareAreas.value(code);
}

void SimModule::setSettingsWritesLost(bool lost)
{
    std::lock_guard<std::mutex> guard(mutex);
    settingsWritesLost = lost;
}

void SimModule::setAreaRejected(quint8 code, bool rejected)
{
    std::lock_guard<std::mutex> guard(mutex);
    rejectedAreas[code] = rejected;
}

int SimModule::eraseCount() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return erases;
}

void SimModule::injectFault(int exchange, SimFault fault, int param)
{
    std::lock_guard<std::mutex> guard(mutex);
    // Faults are keyed by exchange number, the request's position in the log, so clearLog restarts
    // the numbering and a stored fault can fire again.
    faults[exchange] = Fault { fault, param };
}

void SimModule::clearFaults()
{
    std::lock_guard<std::mutex> guard(mutex);
    faults.clear();
    unwritableCommands.clear();
}

void SimModule::failWritesOf(quint8 cmd, bool failing)
{
    std::lock_guard<std::mutex> guard(mutex);
    // Removing first keeps each command listed at most once.
    unwritableCommands.removeAll(cmd);
    if (failing)
        unwritableCommands.append(cmd);
}

bool SimModule::writeFails(quint8 cmd) const
{
    // Called with the mutex held before the request is logged, so nextExchange is the number this
    // request will get.
    return faultAt(nextExchange()).kind == SimFault::WriteError || unwritableCommands.contains(cmd);
}

void SimModule::setPaced(bool pace)
{
    std::lock_guard<std::mutex> guard(mutex);
    paced = pace;
}

void SimModule::setHoldFile(const QString& path)
{
    std::lock_guard<std::mutex> guard(mutex);
    holdFile = path;
}

void SimModule::setOpenDenied(bool denied)
{
    std::lock_guard<std::mutex> guard(mutex);
    denyOpen = denied;
}

bool SimModule::openDenied() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return denyOpen;
}

void SimModule::setRequestObserver(std::function<void(const SimRequest&)> observer)
{
    std::lock_guard<std::mutex> guard(mutex);
    requestObserver = std::move(observer);
}

QList<SimRequest> SimModule::requests() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return log;
}

QList<QByteArray> SimModule::writtenReports() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return reportLog;
}

void SimModule::clearLog()
{
    std::lock_guard<std::mutex> guard(mutex);
    log.clear();
    reportLog.clear();
    answerReports = 0;
}

int SimModule::answerReportCount() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return answerReports;
}

int SimModule::exchangeCount() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return nextExchange();
}

int SimModule::nextExchange() const { return log.size(); }

void SimModule::setPlugged(bool plug)
{
    std::lock_guard<std::mutex> guard(mutex);
    // The count rises only when an unplugged module is plugged in, so calling setPlugged(true) on
    // a plugged module keeps its handles working.
    if (plug && !plugged)
        ++plugCount;
    plugged = plug;
    if (!plug) {
        // Unplugging drops the partial request, the queued answers, the open area and its staged
        // blocks; committed contents stay.
        outgoing.clear();
        incoming.clear();
        incomingReports = 0;
        openArea = -1;
        dropStaged();
    }
    // Blocked readers wake, see the handle is no longer alive, and return -1.
    answerReady.notify_all();
}

bool SimModule::isPlugged() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return plugged;
}

quint64 SimModule::plugging() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return plugCount;
}

SimModule::AreaWrite SimModule::lastAreaWrite() const
{
    std::lock_guard<std::mutex> guard(mutex);
    AreaWrite kept = areaWrite;
    // For a firmware area the count is recomputed from the bytes it keeps (three blocks' worth
    // reports 3). For settings or outer flash, an opening not yet closed reports 0 blocks, since
    // its staged blocks are not committed.
    if (kept.area >= 0 && kept.area != AreaSettings && kept.area != AreaOuterFlash)
        kept.blocks = int(firmwareAreas.value(quint8(kept.area)).size() / BlockSize);
    else if (!kept.closed)
        kept.blocks = 0;
    return kept;
}

bool SimModule::alive(quint64 handlePlugging) const
{
    // The caller must hold the mutex.
    return plugged && handlePlugging == plugCount;
}

SimModule::Fault SimModule::faultAt(int exchange) const { return faults.value(exchange); }

void SimModule::waitForFrame(Clock::time_point& nextFrame)
{
    // USB frames start every millisecond on the bus clock, whatever the host does: a report
    // goes out at the first frame start not before the host's write and not before the frame
    // after the previous report.
    const auto frame = std::chrono::milliseconds(1);
    const auto now = Clock::now();
    auto start = std::max(now, nextFrame);
    // Example: nextFrame is past and now is 2.3 ms after frameGrid, so the offset is 0.3 ms; start
    // is rounded up to 3 ms and nextFrame becomes 4 ms.
    const auto sinceGrid = (start - frameGrid) % frame;
    if (sinceGrid != Clock::duration::zero())
        start += frame - sinceGrid;
    std::this_thread::sleep_until(start);
    nextFrame = start + frame;
}
int SimModule::hostWrite(quint64 handlePlugging, const unsigned char* data, size_t length)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (!alive(handlePlugging))
        return -1;
    // The module has one output report of 64 bytes and no report ids: hidraw takes nothing but
    // report id 0 followed by exactly those 64 bytes.
    if (length != size_t(OutputReportSize) || data[0] != 0)
        return -1;
    // Only the first report of a write-data request waits (incoming is still empty). The lock is
    // released while the file is polled every 2 ms, so reads and test calls go on meanwhile.
    if (!holdFile.isEmpty() && incoming.isEmpty() && quint8(data[1]) == CmdWriteData) {
        const QString released = holdFile;
        lock.unlock();
        while (!QFile::exists(released))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        lock.lock();
    }
    if (paced) {
        // A full-speed device takes one output report per 1 ms frame.
        Clock::time_point frame = nextOutFrame;
        lock.unlock();
        waitForFrame(frame);
        lock.lock();
        nextOutFrame = frame;
    }
    const QByteArray report(reinterpret_cast<const char*>(data), int(length));
    reportLog.append(report);
    // A request that fails to write never reaches the module: it is logged, not answered.
    incoming += report.mid(1, ReportSize);
    // Checked on every report of the request, so each one returns -1 when the request is set to
    // fail, yet it is still gathered and taken.
    const bool failing = writeFails(quint8(incoming[0]));
    ++incomingReports;
    // The command byte alone decides how many bytes the request needs.
    const int expected = requestLength(requestShape(quint8(incoming[0])));
    if (incoming.size() >= expected)
        takeRequest(lock);
    return failing ? -1 : int(length);
}

void SimModule::takeRequest(std::unique_lock<std::mutex>& lock)
{
    const int expected = requestLength(requestShape(quint8(incoming[0])));
    // Bytes past the expected length in the last report are discarded by the clear below.
    const QByteArray raw = incoming.left(expected);
    SimRequest request;
    request.exchange = nextExchange();
    request.cmd = quint8(raw[0]);
    request.raw = raw;
    request.reports = incomingReports;
    incoming.clear();
    incomingReports = 0;

    switch (requestShape(request.cmd)) {
    case ShapeAreaByte:
        request.area = quint8(raw[2]);
        break;
    case ShapeReadRequest:
        request.address = le32(raw, 2);
        request.length = le32(raw, 6);
        break;
    case ShapeBlock:
        request.address = le32(raw, 2);
        request.block = raw.mid(6, BlockSize);
        request.blockCheck = le16(raw, 1030);
        break;
    default:
        break;
    }
    // The request is logged before any fault applies, so failed, unanswered and unplugging
    // requests still appear in the log and use up an exchange number.
    log.append(request);
    if (requestObserver) {
        // The observer is copied and called unlocked, so it may call back into the module without
        // deadlocking.
        const auto observer = requestObserver;
        lock.unlock();
        observer(request);
        lock.lock();
    }

    const Fault fault = faultAt(request.exchange);
    // A request that failed to write gets no answer.
    if (fault.kind == SimFault::WriteError || unwritableCommands.contains(request.cmd))
        return;
    if (fault.kind == SimFault::Unplug) {
        // setPlugged takes the mutex itself, so it must be released first.
        lock.unlock();
        setPlugged(false);
        lock.lock();
        return;
    }
    if (fault.kind == SimFault::NoAnswer)
        return;
    queueAnswer(answerFor(request, raw), fault);
}

QByteArray SimModule::answerFor(const SimRequest& request, const QByteArray& raw)
{
    const quint8 cmd = request.cmd;
    // The second byte must be the bitwise complement of the command: command 0x01 expects 0xFE,
    // and anything else is refused.
    if (raw.size() >= 2 && quint8(raw[1]) != quint8(~cmd))
        return rejection(cmd);
    switch (cmd) {
    case CmdQuery:
        return withCrc16(header(cmd), info);
    case CmdWriteBegin:
        // The area byte at offset 2 must be followed by its complement at offset 3.
        if (quint8(raw[3]) != quint8(~request.area) || rejectedAreas.value(request.area))
            return rejection(cmd);
        // What was written into an area left open is forgotten.
        dropStaged();
        openArea = request.area;
        openWrite = AreaWrite { openArea, 0, false };
        return header(cmd);
    case CmdWriteEnd:
        // A write-end must name the area that is open now.
        if (rejectedAreas.value(request.area) || openArea != int(request.area))
            return rejection(cmd);
        commitStaged();
        openWrite.closed = true;
        // An opening that took no blocks leaves the previous record in place.
        if (openWrite.blocks > 0)
            areaWrite = openWrite;
        openArea = -1;
        return header(cmd);
    case CmdErase:
        // An erase needs an open area and takes effect at once, not at write-end; the staged
        // blocks of the opening survive it and still commit later.
        if (openArea < 0)
            return rejection(cmd);
        ++erases;
        if (openArea == AreaOuterFlash)
            outerFlash.erase();
        else if (openArea == AreaSettings && !settingsWritesLost)
            settings.fill(char(0xFF));
        else
            firmwareAreas.remove(quint8(openArea));
        return header(cmd);
    case CmdRead:
        return answerRead(request, raw);
    case CmdWriteData:
        return answerBlock(request, raw);
    default:
        return rejection(cmd);
    }
}

QByteArray SimModule::answerRead(const SimRequest& request, const QByteArray& raw)
{
    // The request's own CRC covers the address and length fields (bytes 2 to 9) and is stored at
    // offset 10.
    const bool requestIntact = crc16Of(raw.mid(2, 8)) == le16(raw, 10);
    // Firmware areas cannot be read back; only outer flash and settings can.
    const bool readable = openArea == AreaOuterFlash || openArea == AreaSettings;
    if (!requestIntact || !readable || request.length > quint32(MaxReadLength))
        return rejection(request.cmd);
    // A settings read must lie wholly inside the page: from SettingsAddress, SettingsPageSize
    // bytes pass, and one byte more is refused.
    if (openArea == AreaSettings
        && (request.address < SettingsAddress
            || request.address + request.length > SettingsAddress + SettingsPageSize))
        return rejection(request.cmd);
    return withCrc16(header(request.cmd), readOpenArea(request.address, request.length));
}

QByteArray SimModule::answerBlock(const SimRequest& request, const QByteArray& raw)
{
    CRCCalculator crc;
    // This CRC covers the address, the block and the block check (bytes 2 to 1031) and is stored
    // at offset 1032.
    const bool requestIntact = crc16Of(raw.mid(2, 1030)) == le16(raw, 1032);
    const bool blockIntact = request.blockCheck != 0
        || crc.checkBlock32(request.block.constData(), quint32(request.block.size()));
    if (!requestIntact || !blockIntact || openArea < 0)
        return rejection(request.cmd);
    // The settings page takes blocks only at SettingsAddress.
    if (openArea == AreaSettings && request.address != SettingsAddress)
        return rejection(request.cmd);
    stageWrite(request.address, request.block);
    // The count and areaWrite move at once, with closed still false, although the block takes
    // effect only at write-end.
    ++openWrite.blocks;
    areaWrite = openWrite;
    return header(request.cmd);
}

QByteArray SimModule::readOpenArea(quint32 address, quint32 length) const
{
    if (openArea == AreaSettings)
        return settings.mid(int(address - SettingsAddress), int(length));
    return outerFlash.read(address, length);
}

void SimModule::stageWrite(quint32 address, const QByteArray& bytes)
{
    staged.append({ address, bytes });
}

void SimModule::dropStaged() { staged.clear(); }

void SimModule::commitStaged()
{
    for (const auto& [address, bytes] : std::as_const(staged)) {
        if (openArea == AreaSettings) {
            // Each staged settings block replaces the whole page, so the last one wins; with lost
            // writes the old page stays.
            if (!settingsWritesLost)
                settings = bytes;
        } else if (openArea == AreaOuterFlash) {
            // Outer flash writes wrap at its size, as SimFlash does.
            outerFlash.write(address, bytes);
        } else {
            // Firmware areas keep their blocks in the order they were written.
            firmwareAreas[quint8(openArea)] += bytes;
            // Every committed block resets the reported version, so only a final marker block
            // leaves a working version.
            runFirmwareBlock(bytes);
        }
    }
    staged.clear();
}

void SimModule::runFirmwareBlock(const QByteArray& block)
{
    const QByteArray tag(VersionMarkerTag);
    // Bytes 0 to 5 of the info record take the six bytes after the tag (major, minor, then the
    // four-byte revision), or zeros when the block does not start with the tag.
    const bool whole = block.startsWith(tag) && block.size() >= tag.size() + 6;
    for (int i = 0; i < 6; ++i)
        info[i] = whole ? block[tag.size() + i] : char(0);
}

void SimModule::queueAnswer(QByteArray answer, const Fault& fault)
{
    // WrongHeader clears the second header byte.
    if (fault.kind == SimFault::WrongHeader)
        answer[1] = 0;
    // BadCrc flips the lowest bit of the last byte only when the answer is longer than its 3-byte
    // header, so header-only answers and refusals stay unchanged.
    if (fault.kind == SimFault::BadCrc && answer.size() > 3)
        answer[answer.size() - 1] = char(quint8(answer[answer.size() - 1]) ^ 0x01);

    auto at = Clock::now();
    if (fault.kind == SimFault::Delay)
        at += std::chrono::milliseconds(fault.param);
    // A paced module answers in the frame after the request, one report per frame.
    const auto step = paced                   ? std::chrono::milliseconds(1)
        : fault.kind == SimFault::SplitAnswer ? std::chrono::milliseconds(fault.param)
                                              : std::chrono::milliseconds(0);
    if (paced)
        at = std::max(at, nextOutFrame);
    // An answer of ReportSize + 1 bytes takes two reports, the second padded with zeros to full
    // size.
    for (int offset = 0; offset < answer.size(); offset += ReportSize) {
        QByteArray report = answer.mid(offset, ReportSize);
        report.resize(ReportSize, 0);
        outgoing.push_back(PendingReport { at, report });
        ++answerReports;
        at += step;
    }
    answerReady.notify_all();
}

void SimModule::pushAnswer(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> guard(mutex);
    // No fault applies, but pacing still does; the bytes are not logged as a request and take no
    // exchange number, though they do add to answerReportCount.
    queueAnswer(bytes, Fault {});
}

int SimModule::hostRead(quint64 handlePlugging, unsigned char* data, size_t length, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    // A negative timeout waits without a deadline; the deadline computed here is then unused.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // This is checked on every wake, so an unplug during the wait returns -1.
        if (!alive(handlePlugging))
            return -1;
        const auto now = Clock::now();
        // Only a report whose time has come is handed out; a delayed or split answer stays queued
        // until then.
        if (!outgoing.empty() && outgoing.front().availableAt <= now) {
            const QByteArray report = outgoing.front().bytes;
            outgoing.pop_front();
            // A buffer shorter than the report gets only its first length bytes; the rest is lost,
            // not queued again.
            const size_t count = std::min(length, size_t(report.size()));
            std::memcpy(data, report.constData(), count);
            return int(count);
        }
        // A zero timeout polls: nothing due means 0 at once.
        if (timeoutMs == 0 || (timeoutMs > 0 && now >= deadline))
            return 0;
        auto wakeAt = outgoing.empty() ? deadline : outgoing.front().availableAt;
        if (timeoutMs > 0)
            wakeAt = std::min(wakeAt, deadline);
        // With no limit and nothing queued, the reader sleeps until notified; otherwise it wakes
        // when the front report is due or the deadline passes.
        if (timeoutMs < 0 && outgoing.empty())
            answerReady.wait(lock);
        else
            answerReady.wait_until(lock, wakeAt);
    }
}
