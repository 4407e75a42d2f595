#include "hidtransport.h"

#include "crccalculator.h"
#include "protocolcodes.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstring>

using namespace Protocol;

HidTransport::HidTransport(CRCCalculator* crcCalculator)
    : crc(crcCalculator)
{
    std::memset(packetBuffer, 0, sizeof packetBuffer);
}

quint8 HidTransport::cmdType(quint8 cmd, quint8 direction)
{
    return direction == 1 ? requestShape(cmd) : answerShape(cmd);
}

void HidTransport::fillAddress(quint8* array, quint32 address, quint32 size)
{
    for (int i = 0; i < 4; ++i) {
        array[i] = quint8(address >> (8 * i));
        array[4 + i] = quint8(size >> (8 * i));
    }
}

void HidTransport::fillAddress(quint8* array, quint8 address) { array[0] = address; }

int HidTransport::buildRequest(
    quint8 cmd, const quint8* params, const quint8* data, quint16 blockCheck)
{
    std::memset(packetBuffer, 0, sizeof packetBuffer);
    packetBuffer[0] = cmd;
    packetBuffer[1] = quint8(~cmd);
    const quint8 shape = cmdType(cmd, 1);
    switch (shape) {
    case ShapeAreaByte:
        packetBuffer[2] = params[0];
        packetBuffer[3] = quint8(~params[0]);
        break;
    case ShapeReadRequest: {
        std::memcpy(packetBuffer + 2, params, 8);
        const quint16 check = crc->crc16(packetBuffer + 2, 8);
        packetBuffer[10] = quint8(check);
        packetBuffer[11] = quint8(check >> 8);
        break;
    }
    case ShapeBlock: {
        quint8* block = packetBuffer + 6;
        std::memcpy(packetBuffer + 2, params, 4);
        std::memcpy(block, data, BlockSize);
        if (blockCheck == 0) {
            // The module checks the block against the CRC-32 in its last four bytes; the
            // caller's buffer is left as it is.
            const quint32 check = crc->crc32(reinterpret_cast<const char*>(block), BlockSize - 4);
            for (int i = 0; i < 4; ++i)
                block[BlockSize - 4 + i] = quint8(check >> (8 * i));
        }
        packetBuffer[1030] = quint8(blockCheck);
        packetBuffer[1031] = quint8(blockCheck >> 8);
        const quint16 check = crc->crc16(packetBuffer + 2, 1030);
        packetBuffer[1032] = quint8(check);
        packetBuffer[1033] = quint8(check >> 8);
        break;
    }
    default:
        break;
    }
    return requestLength(shape);
}

Result HidTransport::sendData(
    hid_device* device, quint8 cmd, const quint8* params, const quint8* data, quint16 blockCheck)
{
    result.cmd = cmd;
    result.error = ResultOk;
    const int length = buildRequest(cmd, params, data, blockCheck);
    // A failed report does not stop the request: the rest is still written and the error
    // reported once the whole request is out.
    for (int offset = 0; offset < length; offset += ReportSize) {
        quint8 report[OutputReportSize] = {};
        std::memcpy(report + 1, packetBuffer + offset, ReportSize);
        ioResult = hid_write(device, report, OutputReportSize);
        if (ioResult < 0)
            result.error = ErrWrite;
    }
    return result;
}

namespace {

constexpr int PollMs = 1;

// Waits up to one poll period for an input report. A failed read returns at once; the rest of
// the period is slept, so that 1024 polls still give the module about a second to answer.
int pollReport(hid_device* device, quint8* into)
{
    QElapsedTimer clock;
    clock.start();
    const int count = hid_read_timeout(device, into, ReportSize, PollMs);
    if (count < 0 && clock.elapsed() < PollMs)
        QThread::msleep(PollMs);
    return count;
}

// The number of bytes an answer with this header carries, from the echoed code's shape.
int expectedAnswerLength(const quint8* header, quint32 length)
{
    if (header[0] != AnswerHeader0 || header[1] != AnswerHeader1)
        return ReportSize;
    switch (HidTransport::cmdType(header[2], 2)) {
    case ShapeInfoAnswer:
        return 3 + InfoRecordSize + 2;
    case ShapeReadAnswer:
        return length <= quint32(MaxReadLength) ? int(length) + 5 : PacketBufferSize;
    default:
        return 3;
    }
}

} // namespace

// ResultOk when an answer arrived, else the error to report. The answer is the run of reports
// that follow each other within one poll period. Once the reports its shape needs are in, only
// reports already waiting are taken, so a complete answer is not held up by a final empty poll.
int HidTransport::collectAnswer(hid_device* device, quint32 length)
{
    bool arrived = false;
    for (int poll = 0; poll < AnswerPolls && !arrived; ++poll) {
        ioResult = pollReport(device, packetBuffer);
        arrived = ioResult > 0;
    }
    if (!arrived)
        return ioResult < 0 ? ErrRead : ErrNoAnswer;

    const int expected = expectedAnswerLength(packetBuffer, length);
    for (int offset = ReportSize;; offset += ReportSize) {
        const int waitMs = offset < expected ? PollMs : 0;
        if (offset >= PacketBufferSize) {
            // No answer of the module is longer than the buffer; one that is must not be
            // stored past it, and is refused whole.
            quint8 excess[ReportSize];
            ioResult = hid_read_timeout(device, excess, ReportSize, waitMs);
            return ioResult > 0 ? ErrRejected : ResultOk;
        }
        ioResult = hid_read_timeout(device, packetBuffer + offset, ReportSize, waitMs);
        if (ioResult <= 0)
            return ResultOk;
    }
}

void HidTransport::unpackAnswer(quint32 length)
{
    result.cmd = packetBuffer[2];
    const quint8* payload = packetBuffer + 3;
    switch (cmdType(packetBuffer[2], 2)) {
    case ShapeInfoAnswer:
        std::memcpy(result.data, payload, InfoRecordSize);
        if (!crc->checkBlock16(payload, InfoRecordSize + 2))
            result.error = ErrChecksum;
        break;
    case ShapeReadAnswer:
        // result.data holds 1027 bytes and no caller asks for more than a block: a larger
        // length is refused rather than copied.
        if (length > quint32(MaxReadLength)) {
            result.error = ErrRejected;
            break;
        }
        std::memcpy(result.data, payload, length);
        if (!crc->checkBlock16(payload, qint32(length) + 2))
            result.error = ErrChecksum;
        break;
    default:
        break;
    }
}

Result HidTransport::readData(hid_device* device, quint8 cmd, quint32 length)
{
    result.error = ResultOk;
    result.cmd = cmd;
    std::memset(packetBuffer, 0, sizeof packetBuffer);
    ioResult = 0;

    const int collected = collectAnswer(device, length);
    if (collected != ResultOk) {
        result.error = collected;
        return result;
    }
    if (packetBuffer[0] != AnswerHeader0 || packetBuffer[1] != AnswerHeader1) {
        result.error = ErrRejected;
        return result;
    }
    unpackAnswer(length);
    return result;
}

Result HidTransport::exchange(hid_device* device, quint8 cmd, const quint8* params,
    const quint8* data, quint16 blockCheck, quint8 provisionalCmd, quint32 length)
{
    const Result sent = sendData(device, cmd, params, data, blockCheck);
    if (sent.error != ResultOk)
        return sent;
    return readData(device, provisionalCmd, length);
}
