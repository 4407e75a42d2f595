#pragma once

#include "modulecommand.h"

// The commands that read a module and write nothing to it: info, cars, settings, and what is
// made from the page read (preset save, the installation report, the firmware library for it).
class ModuleReads : public ModuleCommand {
public:
    ModuleReads(const CliRequest& request, const CliOutput& output);

protected:
    ExitCode perform() override;

private:
    ExitCode info();
    ExitCode cars();
    ExitCode settings();
    ExitCode savePreset();
    ExitCode installationReport();
};
