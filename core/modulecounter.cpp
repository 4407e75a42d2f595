#include "modulecounter.h"

#include "protocolcodes.h"

#include <hidapi.h>

#include <utility>

namespace {

ModuleCounter::Snapshot& sharedBusSnapshot()
{
    static ModuleCounter::Snapshot snapshot;
    return snapshot;
}

} // namespace

void ModuleCounter::setBusSnapshot(Snapshot snapshot) { sharedBusSnapshot() = std::move(snapshot); }

ModuleCounter::Snapshot ModuleCounter::busSnapshot() { return sharedBusSnapshot(); }

ModuleCounter::ModuleCounter(Snapshot snapshot, Enumerate enumerate)
    : snapshot(std::move(snapshot))
    , enumerate(std::move(enumerate))
{
}

int ModuleCounter::count()
{
    // Taken before enumerating: a device that arrives in between changes the next snapshot, so
    // the next poll counts again.
    std::optional<std::string> now = snapshot ? snapshot() : std::nullopt;
    if (now && countedSnapshot && *now == *countedSnapshot)
        return counted;
    const Enumeration found = enumerate();
    counted = found.modules;
    // hid_enumerate answers a failure as it answers "no device": a listing with devices whose
    // enumeration found none is not trusted, and the next poll enumerates again.
    if (now && (found.anyDevice || now->empty()))
        countedSnapshot = std::move(now);
    else
        countedSnapshot.reset();
    return counted;
}

ModuleCounter::Enumeration ModuleCounter::enumerateModules()
{
    hid_device_info* devices = hid_enumerate(0, 0);
    Enumeration found;
    found.anyDevice = devices != nullptr;
    for (const hid_device_info* info = devices; info; info = info->next) {
        if (info->vendor_id == Protocol::UsbVendorId && info->product_id == Protocol::UsbProductId)
            ++found.modules;
    }
    hid_free_enumeration(devices);
    return found;
}
