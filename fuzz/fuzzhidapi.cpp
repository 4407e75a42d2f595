#include "fuzzhidapi.h"

#include <hidapi.h>

#include <algorithm>
#include <cstring>

struct hid_device_ { };

namespace {
const uint8_t* input = nullptr;
size_t remaining = 0;
} // namespace

void FuzzHid::setInput(const uint8_t* data, size_t size)
{
    input = data;
    remaining = size;
}

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_write(hid_device*, const unsigned char*, size_t length)
{
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(
    hid_device*, unsigned char* data, size_t length, int)
{
    if (remaining == 0)
        return 0;
    const size_t count = std::min({ length, remaining, size_t(64) });
    std::memcpy(data, input, count);
    input += count;
    remaining -= count;
    return int(count);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    return hid_read_timeout(dev, data, length, 0);
}

} // extern "C"
