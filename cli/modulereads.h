#pragma once

#include "modulecommand.h"

// The commands that read a module and write nothing to it: info, cars, settings, and what is
// made from the page read (preset save, the installation report, the firmware library for it).
class ModuleReads : public ModuleCommand {
public:
    // One of the reads below, run on the module once it is identified.
    using Read = ExitCode (ModuleReads::*)();

    ModuleReads(const CliRequest& request, const CliOutput& output, Read read);

    ExitCode info();
    ExitCode cars();
    ExitCode settings();
    ExitCode savePreset();
    ExitCode installationReport();
    // firmware --module: the library's files for this module.
    ExitCode firmwareLibrary();

protected:
    ExitCode perform() override;
    bool identifyingIsTheRead() const override;

private:
    const Read read;
};
