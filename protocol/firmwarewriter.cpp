/*
 * Drives a firmware write over HidTransport. write(file) reads the file once, checks its CRC-32,
 * parses it into a FirmwareImage and then hands it to write(image), which erases the outer flash
 * and sends each section's records in file order. Every exchange goes through areaExchange or
 * writeRecord, which share the params buffer and dataLength. The first Result whose error is not
 * ResultOk ends the whole write and is returned unchanged. blocksDone counts records across all
 * sections, so it and dataLength are reset at the start of every write.
 */
#include "firmwarewriter.h"

#include "crccalculator.h"
#include "firmwarefile.h"
#include "firmwareimageparser.h"
#include "protocolcodes.h"

#include <QThread>

#include <cstring>
#include <utility>

FirmwareWriter::FirmwareWriter(HidTransport& transport, ProgressSink progress)
    : transport(transport)
    , progress(std::move(progress))
{
}

Result FirmwareWriter::write(hid_device* device, const FirmwareImage& image)
{
    progress(0);
    // The count runs across sections, so the commit rhythm and the percentage follow the whole
    // file, not each section.
    blocksDone = 0;
    dataLength = 0;
    // No block is sent unless the erase and both of its brackets succeeded.
    Result answer = erase(device);
    if (answer.error != ResultOk)
        return answer;
    for (const FirmwareSection& section : image.sections) {
        answer = writeSection(device, section, image.totalRecords);
        if (answer.error != ResultOk)
            return answer;
    }
    progress(100);
    answer.cmd = DoneFirmwareWritten;
    return answer;
}

Result FirmwareWriter::write(hid_device* device, const QString& fileName, FirmwareImage& image)
{
    const FirmwareFile file = FirmwareFile::read(fileName);
    // parseChecked clears the image first, so a refused file leaves `image` empty.
    if (!file.ok() || !parseChecked(file.bytes, image)) {
        progress(0);
        Result refused;
        refused.error = ErrFileOpen;
        refused.cmd = CmdWriteData;
        return refused;
    }
    return write(device, image);
}

bool FirmwareWriter::parseChecked(const QByteArray& bytes, FirmwareImage& image)
{
    image = FirmwareImage();
    CRCCalculator crc;
    // The CRC-32 is checked over the whole buffer, trailer included, before the parser reads a
    // single byte.
    if (bytes.size() <= 3 || !crc.checkBlock32(bytes.constData(), quint32(bytes.size())))
        return false;
    return FirmwareImageParser::parse(bytes, image);
}

Result FirmwareWriter::erase(hid_device* device)
{
    Result answer = areaExchange(device, CmdWriteBegin, AreaOuterFlash);
    if (answer.error != ResultOk)
        return answer;
    answer = transport.sendData(device, CmdErase, params, noData, 0);
    if (answer.error != ResultOk)
        return answer;
    QThread::msleep(EraseSettleMs);
    answer = transport.readData(device, CmdRead, 0);
    if (answer.error != ResultOk)
        return answer;
    return areaExchange(device, CmdWriteEnd, AreaOuterFlash);
}

Result FirmwareWriter::writeSection(
    hid_device* device, const FirmwareSection& section, quint32 totalRecords)
{
    Result answer = areaExchange(device, CmdWriteBegin, section.area);
    if (answer.error != ResultOk)
        return answer;
    for (const FirmwareRecord& record : section.records) {
        answer = writeRecord(device, record);
        if (answer.error != ResultOk)
            return answer;
        ++blocksDone;
        // The product is taken in 64 bits so it cannot overflow. For example, 3 of 8 records gives
        // 300/8 = 37.
        progress(qint32(quint64(100) * blocksDone / totalRecords));
        // With BlocksPerCommit at 8, the bracket closes after blocks 8, 16, … of the whole file. A
        // section can therefore be closed and reopened in the middle of its records.
        if (blocksDone % BlocksPerCommit == 0) {
            answer = areaExchange(device, CmdWriteEnd, section.area);
            if (answer.error != ResultOk)
                return answer;
            answer = areaExchange(device, CmdWriteBegin, section.area);
            if (answer.error != ResultOk)
                return answer;
        }
    }
    return areaExchange(device, CmdWriteEnd, section.area);
}

Result FirmwareWriter::writeRecord(hid_device* device, const FirmwareRecord& record)
{
    // This value stays after the record is sent, so the bracket exchanges that follow expect the
    // same answer length.
    dataLength = quint32(record.data.size());
    HidTransport::fillAddress(params, record.address, dataLength);
    // A short record leaves the rest of the block zero rather than the previous record's bytes.
    std::memset(block, 0, sizeof block);
    std::memcpy(block, record.data.constData(), qMin<size_t>(dataLength, sizeof block));
    return transport.exchange(
        device, CmdWriteData, params, block, record.blockCheck, CmdRead, dataLength);
}

Result FirmwareWriter::areaExchange(hid_device* device, quint8 cmd, quint8 area)
{
    // Only params[0] is set for an area request. The rest is zeroed so no record's address or size
    // stays in the buffer.
    std::memset(params, 0, sizeof params);
    HidTransport::fillAddress(params, area);
    return transport.exchange(device, cmd, params, noData, 0, CmdRead, dataLength);
}
