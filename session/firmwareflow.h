#pragma once

#include "checkedfirmware.h"

#include <QString>

#include <optional>

// The firmware panel's dealings with one module: the file chosen and the bytes approved for it,
// the library's or the recovery's choice waiting to be taken, and the write that follows a
// recovery's choice. Reset when the module changes: a file checked against one device is never
// written to another, and nothing chosen for one module is pressed on the next.
class FirmwareFlow {
public:
    void reset();

    // The device the module reported; a file is judged against it.
    QString deviceId;
    // Only a file that passed its CRC and identifier checks for this module may be written, and
    // only the bytes those checks were made on: the file is never read again by its name.
    bool approved = false;
    std::optional<CheckedFirmware> chosen;
    // The file the next choice takes without the dialog (the library's notice, the recovery of a
    // cut write), and its bytes when they were read already.
    QString choice;
    std::optional<CheckedFirmware> choiceBytes;
    // A cut write the user chose to write again: once approved the screens press the write button.
    bool writeAfterChoice = false;
    bool writeChosenPending = false;
};
