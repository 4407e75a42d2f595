#pragma once

#include "checkedfirmware.h"
#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "operationoutcome.h"

#include <memory>
#include <optional>

class ModuleCommand;

// The commands that work with one module: the preset and the command's file read and judged
// first, then the module chosen on the bus (waited for with --wait), and the command run on it
// (see ModuleCommand and its kinds).
class ModuleCommands {
public:
    ModuleCommands(const CliRequest& request, const CliOutput& output);
    ExitCode run();

    // A firmware file judged on its own, before any module: readable, CRC-32, parsed, all on
    // the bytes read once (the caller keeps them for the write). The failure to report, or
    // nothing.
    static std::optional<CliOutput::Failure> firmwareFileProblem(
        const CheckedFirmware& firmware, const QString& path);
    // The kind a refused firmware file is reported with: "bad-crc", "other-device", ...
    static QString firmwareKind(const OperationOutcome& outcome);

private:
    std::unique_ptr<ModuleCommand> command() const;

    const CliRequest& request;
    const CliOutput& output;
};
