#pragma once

// Faults a simulated module can be told to show at a given exchange.
enum class SimFault {
    None,
    NoAnswer, // the request is taken but never answered
    WrongHeader, // the answer starts A9 00 instead of A9 56
    BadCrc, // the answer's CRC-16 is off by one (answers with a payload only)
    WriteError, // every output report of the request fails
    Unplug, // the module disappears when the request arrives
    SplitAnswer, // the answer's reports arrive `param` ms apart
    Delay, // the answer arrives `param` ms late
};
