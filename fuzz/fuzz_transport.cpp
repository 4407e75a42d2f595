// The transport's answer handling against arbitrary input reports: the first three bytes choose
// the provisional code and the expected read length (up to 2047, above what is allowed), the rest
// arrives as input reports.
#include "crccalculator.h"
#include "fuzzhidapi.h"
#include "hidtransport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const quint8 provisional = data[0];
    const quint32 length = quint32(data[1] | (data[2] & 0x07) << 8);
    FuzzHid::setInput(data + 3, size - 3);

    CRCCalculator crc;
    HidTransport transport(&crc);
    hid_device* device = nullptr;
    const Result result = transport.readData(device, provisional, length);
    // An accepted answer is never more than the result can hold, and never unchecked.
    if (result.error == 0 && result.cmd == 0xB7 && length > 1024)
        std::abort();
    return 0;
}
