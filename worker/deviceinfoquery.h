#pragma once

#include "hidtransport.h"
#include "result.h"
#include "settingsreader.h"

#include <QByteArray>

#include <functional>

// Finds out what module is connected: the size of its outer flash (by looking for the first
// car-database line and whether the memory repeats 2 MB further on), whether its settings can
// be read (the settings reader's probe), and its 45-byte information record.
class DeviceInfoQuery {
public:
    using ResultSink = std::function<void(const Result&)>;

    static constexpr int ProbeSectors = 256;
    static constexpr quint32 SectorSize = 0x2000;
    static constexpr quint32 LineOffset = 0x1840;
    static constexpr quint32 ProbeLength = 59;
    static constexpr quint32 MirrorDistance = 0x200000;
    static constexpr int NoSettingsFlag = 1023; // index in the DoneInfo result's data

    DeviceInfoQuery(HidTransport& transport, SettingsReader& settingsReader, ResultSink report);

    // Reports the first failed exchange or DoneInfo. A probe that fails in reading the settings
    // has reported already and the query ends quietly; a probe that fails in sending reports
    // and the query goes on to report again. May raise outerFlashSize to 4 MB.
    void run(hid_device* device, quint32& outerFlashSize);

private:
    Result detectFlashSize(hid_device* device, quint32& outerFlashSize);
    Result findFirstLine(hid_device* device, quint32& lineAddress);
    Result readProbe(hid_device* device, quint32 address);
    Result areaExchange(hid_device* device, quint8 cmd, quint32 answerLength);

    HidTransport& transport;
    SettingsReader& settingsReader;
    ResultSink report;
    quint8 params[8] = {};
    quint8 noData[2048] = {};
    QByteArray probeCopy;
};
