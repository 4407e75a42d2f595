#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"

// Runs one parsed request to its exit status: the commands that need no module here, the
// others on the module the bus offers.
class CommandRunner {
public:
    CommandRunner(const CliRequest& request, const CliOutput& output);
    ExitCode run();

private:
    ExitCode list() const;
    ExitCode history() const;

    const CliRequest& request;
    const CliOutput& output;
};
