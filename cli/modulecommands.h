#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"

// The commands that work with a module: the module is chosen on the bus and opened, and each
// command runs the programmer's own operation on it.
class ModuleCommands {
public:
    ModuleCommands(const CliRequest& request, const CliOutput& output);
    ExitCode run();

private:
    const CliRequest& request;
    const CliOutput& output;
};
