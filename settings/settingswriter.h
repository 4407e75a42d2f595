#pragma once

#include "hidtransport.h"
#include "result.h"

// Writes a 1024-byte settings page into the module's settings area with one block request.
// The module commits the page when the area is closed.
class SettingsWriter {
public:
    explicit SettingsWriter(HidTransport& transport);

    // settingsBlock: 1024 bytes, only read. The block check in its last four bytes is not
    // trusted: the transport sends a fresh CRC-32 in their place. Returns the first failed
    // exchange's Result, or DoneSettingsSaved.
    Result write(hid_device* device, const quint8* settingsBlock);

private:
    Result areaExchange(hid_device* device, quint8 cmd, quint32 answerLength);

    HidTransport& transport;
    quint8 params[8] = {};
    quint8 noData[2048] = {};
};
