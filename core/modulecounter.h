#pragma once

#include <functional>
#include <optional>
#include <string>

// Counts the modules on the bus for the controller's 100 ms poll. hid_enumerate walks sysfs and
// reads the attributes of every HID device; ten times a second that was most of what an idle
// programmer did. Given a snapshot of the bus (see HidrawDirectory), the devices are enumerated
// again only when the snapshot has changed since the last count.
class ModuleCounter {
public:
    // Nothing means "cannot tell": the devices are enumerated.
    using Snapshot = std::function<std::optional<std::string>()>;
    // The number of modules and whether the enumeration found any HID device at all.
    struct Enumeration {
        int modules = 0;
        bool anyDevice = false;
    };
    using Enumerate = std::function<Enumeration()>;

    // Without a snapshot every count enumerates: the hidapi stand-in has no sysfs behind it.
    explicit ModuleCounter(Snapshot snapshot = {}, Enumerate enumerate = enumerateModules);

    int count();

    // The snapshot the controller's counter uses. The programmer sets the system's once at start;
    // the tests and the demo, whose bus is simulated, leave it unset.
    static void setBusSnapshot(Snapshot snapshot);
    static Snapshot busSnapshot();

    // hid_enumerate over all HID devices, keeping those with the module's vendor and product.
    static Enumeration enumerateModules();

private:
    Snapshot snapshot;
    Enumerate enumerate;
    std::optional<std::string> countedSnapshot;
    int counted = 0;
};
