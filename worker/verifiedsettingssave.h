#pragma once

#include "hidtransport.h"
#include "result.h"

#include <QByteArray>

// A settings save that proves itself: the page is written, the area closed (the module commits
// the page only then), and the page read back and compared byte for byte with what was
// written. The written page is the caller's block with the block check the transport puts on
// the wire in its last four bytes.
class VerifiedSettingsSave {
public:
    VerifiedSettingsSave(HidTransport& transport, bool& settingsReadable, bool& settingsReadFailed);

    // DoneSettingsSaved with the page read back in data; the first failed exchange's Result;
    // or, when the page read back differs, ErrVerify with cmd CmdRead and the page read back.
    Result run(hid_device* device, const quint8* settingsBlock);

    static QByteArray writtenPage(const quint8* settingsBlock);

private:
    HidTransport& transport;
    bool& readable;
    bool& readFailed;
};
