#pragma once

#include "clirequest.h"
#include "exitcode.h"

#include <memory>

class ModuleCommand;

// Runs a command that works with one module: the preset and the command's file read and judged
// first, then the module chosen on the bus (waited for with --wait), and the command run on it
// (see ModuleCommand and its kinds).
class ModuleRunner {
public:
    explicit ModuleRunner(const CliRequest& request);
    ExitCode run(std::unique_ptr<ModuleCommand> chosen);

private:
    const CliRequest& request;
};
