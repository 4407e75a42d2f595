#pragma once

#include "checkedfirmware.h"
#include "clirequest.h"
#include "exitcode.h"
#include "firmwarerecovery.h"
#include "modulestate.h"

#include <QString>

#include <optional>

// What `flash --latest` and `flash --resume` take from the firmware library instead of a file
// named on the command line.
class LibraryFirmware {
public:
    // What is wrong with --latest and --resume as given; empty when nothing.
    static QString choiceProblem(const CliRequest& request, bool each);
    // The library file flash takes for --latest or --resume, read once; nothing, with the reason
    // said on stderr and the exit status in `code`, when there is none. --resume takes only the
    // bytes the cut write wrote (its SHA-256), never another copy of the same name or version.
    static std::optional<CheckedFirmware> file(const CliRequest& request, const ModuleState& module,
        const std::optional<FirmwareRecovery>& recovery, ExitCode* code);
};
