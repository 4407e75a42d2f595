/*
 * Opens the settings area, sends the caller's page in one write-data exchange, then closes the
 * area. It returns the first failed Result; a complete run returns the close's Result relabelled
 * DoneSettingsSaved.
 */
#include "settingswriter.h"

#include "protocolcodes.h"

#include <cstring>

using namespace Protocol;

SettingsWriter::SettingsWriter(HidTransport& transport)
    : transport(transport)
{
}

Result SettingsWriter::write(hid_device* device, const quint8* settingsBlock)
{
    Result answer = areaExchange(device, CmdWriteBegin, 0);
    if (answer.error != ResultOk)
        return answer;

    // Unlike the open and close requests, the write request carries the page address and its full
    // 1024-byte length.
    HidTransport::fillAddress(params, SettingsAddress, SettingsPageSize);
    answer = transport.exchange(
        device, CmdWriteData, params, settingsBlock, 0, CmdRead, SettingsPageSize);
    if (answer.error != ResultOk)
        return answer;

    answer = areaExchange(device, CmdWriteEnd, SettingsPageSize);
    if (answer.error != ResultOk)
        return answer;
    answer.cmd = DoneSettingsSaved;
    return answer;
}

Result SettingsWriter::areaExchange(hid_device* device, quint8 cmd, quint32 answerLength)
{
    std::memset(params, 0, sizeof params);
    HidTransport::fillAddress(params, quint8(AreaSettings));
    return transport.exchange(device, cmd, params, noData, 0, CmdRead, answerLength);
}
