#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "modulestate.h"

// tarsvind-cli preset: the presets of the data folder listed, renamed, deleted, exported to a
// file and imported from one. Saving one from a module runs on the module (ModuleReads); this
// class makes the preset and files it.
class PresetCommands {
public:
    PresetCommands(const CliRequest& request, const CliOutput& output);
    ExitCode run();

    // preset save NAME: the car and settings of the page the state holds.
    ExitCode saveFrom(const ModuleState& state);

private:
    ExitCode list() const;
    ExitCode rename() const;
    ExitCode remove() const;
    ExitCode exportTo() const;
    ExitCode importFrom() const;
    ExitCode done(const QString& path, const QString& text) const;
    QString replaceHint(const QString& name) const;

    const CliRequest& request;
    const CliOutput& output;
};
