// The hidapi C functions, answered by the simulated modules on SimBus. Linked by the tests and
// the demo in place of the real hidapi library.
#include "hidnode.h"
#include "simbus.h"
#include "simmodule.h"

#include <hidapi.h>

#include <QString>

#include <cstdlib>
#include <cstring>
#include <cwchar>

// The shared pointer keeps the module alive for as long as the handle is open, even after the bus
// unplugs it.
struct hid_device_ {
    std::shared_ptr<SimModule> module;
    bool nonblocking = false;
    // The plug-in it was opened in: like a hidraw file descriptor, it dies with the device.
    quint64 plugging = 0;
};

namespace {

// The copy comes from calloc and is zero-terminated, so hid_free_enumeration can release it with
// free.
wchar_t* copyWide(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    auto* copy = static_cast<wchar_t*>(std::calloc(wide.size() + 1, sizeof(wchar_t)));
    std::wmemcpy(copy, wide.c_str(), wide.size());
    return copy;
}

// This is the narrow counterpart of copyWide, released the same way with free.
char* copyText(const QByteArray& text)
{
    auto* copy = static_cast<char*>(std::calloc(size_t(text.size()) + 1, 1));
    std::memcpy(copy, text.constData(), size_t(text.size()));
    return copy;
}

// A zero id in either filter matches any module, as hidapi's filters do.
bool matches(const SimModule& module, unsigned short vendorId, unsigned short productId)
{
    return (vendorId == 0 || module.vendorId == vendorId)
        && (productId == 0 || module.productId == productId);
}

// The value is per thread, so hid_error without a handle reports the last open result of the
// calling thread; only the two open functions set it.
thread_local const wchar_t* lastError = L"Success";

// The simulated bus has no device nodes: who is behind a path is the bus's to tell. Set when the
// program starts, as the stand-in's functions are what every program linking it calls.
[[maybe_unused]] const bool nodeProbeSet = [] {
    // Identities come from SimBus, which gives a new one at every plug-in, so a path reused by
    // another module is still told apart.
    HidNode::setProbe([](const char* path) { return SimBus::instance().nodeIdentity(path); });
    return true;
}();

} // namespace

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void) { return 0; }

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    // Only counted, so tests can see how often the host shut hidapi down.
    SimBus::instance().noteExit();
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(
    unsigned short vendor_id, unsigned short product_id)
{
    // Counted on every call, even when no module matches.
    SimBus::instance().noteEnumeration();
    hid_device_info* head = nullptr;
    // Appending through the tail pointer keeps the list in the order that SimBus::plugged returns.
    hid_device_info** tail = &head;
    for (const auto& module : SimBus::instance().plugged()) {
        if (!matches(*module, vendor_id, product_id))
            continue;
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        // This is the same string hid_open_path compares against, so a path taken from this list
        // opens the same module while it stays plugged.
        info->path = copyText(SimBus::instance().pathOf(*module));
        info->vendor_id = module->vendorId;
        info->product_id = module->productId;
        info->serial_number = copyWide(module->usbSerial);
        info->manufacturer_string = copyWide(QStringLiteral("Tarsvind"));
        info->product_string = copyWide(QStringLiteral("CAN Telematics (simulated)"));
        info->interface_number = 0;
        info->bus_type = HID_API_BUS_USB;
        *tail = info;
        tail = &info->next;
    }
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(
    unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    // The first plugged module that passes the filters decides the result: if it denies opening,
    // the call fails at once and later matches are not tried.
    for (const auto& module : SimBus::instance().plugged()) {
        if (!matches(*module, vendor_id, product_id))
            continue;
        // A null serial accepts any serial.
        if (serial_number && QString::fromWCharArray(serial_number) != module->usbSerial)
            continue;
        if (module->openDenied()) {
            lastError = L"Permission denied";
            return nullptr;
        }
        SimBus::instance().noteOpen(+1);
        lastError = L"Success";
        // The handle records the module's plug-in count, so a later unplug or replug makes every
        // read and write on it return -1.
        return new hid_device_ { module, false, module->plugging() };
    }
    lastError = L"No HID devices with requested VID/PID found in the system.";
    return nullptr;
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    const QByteArray wanted(path);
    for (const auto& module : SimBus::instance().plugged()) {
        // Paths are compared whole, byte for byte.
        if (SimBus::instance().pathOf(*module) != wanted)
            continue;
        if (module->openDenied()) {
            lastError = L"Permission denied";
            return nullptr;
        }
        SimBus::instance().noteOpen(+1);
        lastError = L"Success";
        return new hid_device_ { module, false, module->plugging() };
    }
    lastError = L"No such device";
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    // The module rejects a handle from an earlier plug-in, a report of the wrong size, or a report
    // with a nonzero first byte.
    return dev ? dev->module->hostWrite(dev->plugging, data, length) : -1;
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(
    hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    return dev ? dev->module->hostRead(dev->plugging, data, length, milliseconds) : -1;
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    if (!dev)
        return -1;
    // A blocking handle waits without limit (timeout -1); a nonblocking one polls (timeout 0) and
    // gets 0 when nothing is due.
    return dev->module->hostRead(dev->plugging, data, length, dev->nonblocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    if (!dev)
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    if (!dev)
        return;
    // The module is not touched, so closing a handle of an unplugged module still lowers the
    // count.
    SimBus::instance().noteOpen(-1);
    delete dev;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    // A handle whose module is gone or was plugged in again since it was opened reports a
    // disconnect; any other case reports the thread's last open result.
    if (dev && (!dev->module->isPlugged() || dev->module->plugging() != dev->plugging))
        return L"Device disconnected";
    return lastError;
}

} // extern "C"
