#include "deviceinfoquery.h"

#include "cardatabaseparser.h"
#include "protocolcodes.h"

#include <cstring>
#include <utility>

using namespace Protocol;

DeviceInfoQuery::DeviceInfoQuery(
    HidTransport& transport, SettingsReader& settingsReader, ResultSink report)
    : transport(transport)
    , settingsReader(settingsReader)
    , report(std::move(report))
    , probeCopy(ProbeLength, 0)
{
}

void DeviceInfoQuery::run(hid_device* device, quint32& outerFlashSize)
{
    std::memset(params, 0, sizeof params);
    Result answer = detectFlashSize(device, outerFlashSize);
    if (answer.error != ResultOk) {
        report(answer);
        return;
    }

    std::memset(params, 0, sizeof params);
    if (std::optional<Result> probeReport
        = settingsReader.read(device, SettingsReader::ProbeSettings, outerFlashSize))
        report(*probeReport);
    if (settingsReader.settingsReadFailed())
        return;
    const bool noSettings = !settingsReader.settingsReadable();

    std::memset(params, 0, sizeof params);
    answer = transport.exchange(device, CmdQuery, params, noData, 0, CmdQuery, ProbeLength);
    if (answer.error != ResultOk) {
        report(answer);
        return;
    }
    answer.data[NoSettingsFlag] = noSettings ? 1 : 0;
    answer.cmd = DoneInfo;
    report(answer);
}

// A 2 MB module repeats its memory above 2 MB, a 4 MB one does not: the first database line
// read again 2 MB further on tells them apart.
//
// Without any line the bytes at 4 MB are compared with zeros, so an erased 2 MB module (whose
// mirror reads 0xFF) is taken for 4 MB. The size found here lives only as long as this query's
// worker, which reads no database, so the guess harms nothing; an erased flash could not tell the
// two sizes apart anyway.
Result DeviceInfoQuery::detectFlashSize(hid_device* device, quint32& outerFlashSize)
{
    Result answer = areaExchange(device, CmdWriteBegin, 0);
    if (answer.error != ResultOk)
        return answer;
    quint32 lineAddress = 0;
    answer = findFirstLine(device, lineAddress);
    if (answer.error != ResultOk)
        return answer;

    answer = readProbe(device, lineAddress + MirrorDistance);
    if (answer.error != ResultOk)
        return answer;
    // Decided both ways: the worker may hold the size of a module queried before this one.
    outerFlashSize = std::memcmp(answer.data, probeCopy.constData(), ProbeLength) != 0
        ? OuterFlashLarge
        : OuterFlashSmall;

    return areaExchange(device, CmdWriteEnd, ProbeLength);
}

Result DeviceInfoQuery::findFirstLine(hid_device* device, quint32& lineAddress)
{
    Result answer;
    lineAddress = MirrorDistance;
    for (int sector = 0; sector < ProbeSectors; ++sector) {
        const quint32 address = LineOffset + quint32(sector) * SectorSize;
        answer = readProbe(device, address);
        if (answer.error != ResultOk)
            return answer;
        const QByteArray bytes(reinterpret_cast<const char*>(answer.data), ProbeLength);
        if (CarDatabaseParser::startsLikeRecord(bytes)) {
            probeCopy = bytes;
            lineAddress = address;
            break;
        }
    }
    return answer;
}

Result DeviceInfoQuery::readProbe(hid_device* device, quint32 address)
{
    HidTransport::fillAddress(params, address, ProbeLength);
    return transport.exchange(device, CmdRead, params, noData, 0, CmdRead, ProbeLength);
}

Result DeviceInfoQuery::areaExchange(hid_device* device, quint8 cmd, quint32 answerLength)
{
    std::memset(params, 0, sizeof params);
    HidTransport::fillAddress(params, quint8(AreaOuterFlash));
    return transport.exchange(device, cmd, params, noData, 0, CmdRead, answerLength);
}
