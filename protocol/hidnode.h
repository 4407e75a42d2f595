#pragma once

#include <functional>
#include <string>

// Who is behind a path that hid_enumerate reports, beyond what the enumeration tells. A module
// unplugged and plugged in again, or swapped for another, may come back under the same path, the
// same serial number and the same interface; the node the system made for it is new each time.
// This is the platform file of the HID seam.
namespace HidNode {

// Empty when it cannot be told.
using Probe = std::function<std::string(const char* path)>;

// Through the probe set last; the system's own unless one was set.
std::string identity(const char* path);
// The hidapi stand-in sets its own: its bus has no device nodes.
void setProbe(Probe probe);

// Linux: the hidraw node's device number and inode, and the sysfs HID device it belongs to,
// whose name carries a number the kernel gives every new device. Elsewhere empty.
std::string systemIdentity(const char* path);

} // namespace HidNode
