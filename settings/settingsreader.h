#pragma once

#include "cardata.h"
#include "cardatabaseparser.h"
#include "hidtransport.h"
#include "result.h"

#include <QByteArray>

#include <functional>
#include <optional>

// Reads what the module knows about its car: the settings page (area 3) and the car database
// in the outer flash (area 2), one text record per 8 KB block.
//
// Modes: ReadDatabaseOnly skips the settings page, ReadSettingsOnly reads the whole page and no
// database (a backup, the check after a save), ProbeSettings reads only the first chunk of the
// page and reads no database (the device information query's probe); any other mode reads
// both. The two flags belong to the caller and tell the device information query what the probe
// found.
class SettingsReader {
public:
    using CarDataSink = CarDatabaseParser::CarDataSink;

    static constexpr quint8 ReadDatabaseOnly = 2;
    static constexpr quint8 ReadSettingsOnly = 4;
    static constexpr quint8 ProbeSettings = 8;
    static constexpr quint32 ChunkLength = 59; // a read answer of 59 bytes fills one report
    static constexpr quint32 BlockSize = 0x2000;
    static constexpr quint32 RecordOffset = 0x1840;
    static constexpr int MaxRecordText = 2102;

    SettingsReader(HidTransport& transport, bool& settingsReadable, bool& settingsReadFailed,
        CarDataSink sink);

    // The Result to report, or none: a successful probe reports nothing, and neither does a
    // probe whose module refuses the settings area only at the close.
    std::optional<Result> read(hid_device* device, quint8 mode, quint32 outerFlashSize);

    // Told the share of the outer flash scanned so far, 0..100, each time it grows by a whole
    // percent: the database read is the one long read, and a command line shows it.
    void setDatabaseProgress(std::function<void(qint32)> progress);

    bool settingsReadable() const { return readable; }
    bool settingsReadFailed() const { return readFailed; }

private:
    enum class Next { GoOn, Stop };

    Next readSettingsPage(hid_device* device, quint32 total, std::optional<Result>& report);
    Next settingsExchange(hid_device* device, quint8 cmd, quint32 answerLength, bool closing,
        Result& answer, std::optional<Result>& report);
    Result scanDatabase(hid_device* device, quint32 outerFlashSize);
    Result loadedPage() const;
    std::optional<Result> readRecordText(hid_device* device, quint32 start, QByteArray& text);
    Result areaExchange(hid_device* device, quint8 cmd, quint8 area, quint32 answerLength);
    Result readChunk(hid_device* device, quint32 address, quint32 length);

    HidTransport& transport;
    bool& readable;
    bool& readFailed;
    CarDataSink sink;
    std::function<void(qint32)> databaseProgress;
    CarDatabaseParser parser;
    bool probing = false;
    quint8 params[8] = {};
    quint8 noData[2048] = {};
    QByteArray page;
};
