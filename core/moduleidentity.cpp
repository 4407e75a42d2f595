/*
 * Makes one string that identifies the single module on the bus now. current() asks hidapi only
 * for the module's vendor and product. describe() joins the path, the serial number, release,
 * interface, usage page, usage and the node identity HidNode gives for the path.
 */
#include "moduleidentity.h"

#include "hidnode.h"
#include "protocolcodes.h"

#include <hidapi.h>

#include <cwchar>

namespace ModuleIdentity {

namespace {

    std::string codePoints(const wchar_t* text)
    {
        std::string bytes;
        // Each wide character is written as its decimal code point and a comma, so "AB" gives
        // "65,66,"; a null serial number gives an empty string.
        for (; text && *text; ++text)
            bytes += std::to_string(static_cast<unsigned long>(*text)) + ',';
        return bytes;
    }

    std::string describe(const hid_device_info& info)
    {
        return std::string(info.path ? info.path : "") + '\n' + codePoints(info.serial_number)
            + '\n' + std::to_string(info.release_number) + ' '
            + std::to_string(info.interface_number) + ' ' + std::to_string(info.usage_page) + ' '
            + std::to_string(info.usage) + '\n' + HidNode::identity(info.path);
    }

} // namespace

std::optional<std::string> current()
{
    hid_device_info* devices = hid_enumerate(Protocol::UsbVendorId, Protocol::UsbProductId);
    std::optional<std::string> identity;
    // No module, or a second entry in the list, gives nothing.
    if (devices && !devices->next)
        identity = describe(*devices);
    hid_free_enumeration(devices);
    return identity;
}

} // namespace ModuleIdentity
