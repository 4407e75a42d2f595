#pragma once

#include "firmwareimage.h"
#include "hidtransport.h"
#include "result.h"

#include <QString>

#include <functional>

// Writes a firmware file into the module: erases the outer flash, then writes every record of
// every section as one block, each section inside a write bracket of its own area. The bracket
// is closed and reopened after every eighth block of the file, as the module commits its
// buffer on the close.
class FirmwareWriter {
public:
    using ProgressSink = std::function<void(qint32 percent)>;

    static constexpr quint32 EraseSettleMs = 400; // the erase answers only once it is done
    static constexpr quint32 BlocksPerCommit = 8;

    FirmwareWriter(HidTransport& transport, ProgressSink progress);

    // Reports progress 0, each record's ⌊100·n/total⌋, then 100. Returns the first failed
    // exchange's Result, or DoneFirmwareWritten. The image is the one that was checked: the
    // writer reads no file, so nothing can change between the check and the last block.
    Result write(hid_device* device, const FirmwareImage& image);
    // A file read once, its CRC-32 checked on the bytes then parsed; ErrFileOpen with cmd
    // CmdWriteData (nothing erased) for one that cannot be read, is larger than any image, fails
    // its CRC-32 or is refused. `image` receives the parsed file.
    Result write(hid_device* device, const QString& fileName, FirmwareImage& image);

    // Parses `bytes` only once their CRC-32 trailer holds.
    static bool parseChecked(const QByteArray& bytes, FirmwareImage& image);

private:
    Result erase(hid_device* device);
    Result writeSection(hid_device* device, const FirmwareSection& section, quint32 totalRecords);
    Result writeRecord(hid_device* device, const FirmwareRecord& record);
    Result areaExchange(hid_device* device, quint8 cmd, quint8 area);

    HidTransport& transport;
    ProgressSink progress;
    quint8 params[8] = {};
    quint8 noData[2048] = {};
    quint8 block[1024] = {};
    quint32 blocksDone = 0;
    quint32 dataLength = 0; // of the last record written: the expected length of answers
};
