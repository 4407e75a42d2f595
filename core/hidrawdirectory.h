#pragma once

#include <optional>
#include <string>

// What the kernel's hidraw class directory holds: one "name inode" line per HID device, sorted.
// A device that goes away and one that comes in get new inode numbers even when the name is
// reused, so an unchanged listing means an unchanged set of HID devices.
namespace HidrawDirectory {

constexpr const char* SystemPath = "/sys/class/hidraw";

// Empty when the directory does not exist (no hidraw device has ever been registered); nothing
// when it cannot be read.
std::optional<std::string> snapshot(const char* path = SystemPath);

} // namespace HidrawDirectory
