#pragma once

#include <optional>
#include <string>

// What the bus tells about the one module plugged in: its path, serial number, release,
// interface and the node the system made for it. A module swapped for another, or unplugged and
// plugged in again, gives another identity even where the path and the serial number are the
// same again.
namespace ModuleIdentity {

// Nothing when the bus does not show exactly one module.
std::optional<std::string> current();

} // namespace ModuleIdentity
