#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"

// The function of each row of the command table: what runs a command once its arguments are
// understood. Each picks the command's class (and the module it needs, through ModuleRunner);
// what the command does is that class's.
namespace CommandFunctions {

ExitCode list(const CliRequest& request, const CliOutput& output);
ExitCode info(const CliRequest& request, const CliOutput& output);
ExitCode cars(const CliRequest& request, const CliOutput& output);
ExitCode settings(const CliRequest& request, const CliOutput& output);
ExitCode set(const CliRequest& request, const CliOutput& output);
ExitCode backup(const CliRequest& request, const CliOutput& output);
ExitCode restore(const CliRequest& request, const CliOutput& output);
ExitCode flash(const CliRequest& request, const CliOutput& output);
ExitCode history(const CliRequest& request, const CliOutput& output);
ExitCode preset(const CliRequest& request, const CliOutput& output);
ExitCode report(const CliRequest& request, const CliOutput& output);
ExitCode check(const CliRequest& request, const CliOutput& output);
ExitCode firmware(const CliRequest& request, const CliOutput& output);
ExitCode record(const CliRequest& request, const CliOutput& output);

} // namespace CommandFunctions
