#pragma once

#include <cstddef>
#include <cstdint>

// A hidapi stand-in for fuzzing: input reports come from a byte string and every call returns
// at once, so a fuzz run is not slowed by the transport's waits.
namespace FuzzHid {
// Serves `size` bytes as 64-byte input reports; a report of fewer bytes is the last one.
void setInput(const uint8_t* data, size_t size);
} // namespace FuzzHid
