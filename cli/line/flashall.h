#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "modulebus.h"

#include <QList>

// flash --all: a bench with a hub, every module on the bus written at the same time. Each module
// has its own thread, and in it its own lock, connection, backup and journal lines, as if one
// command line held each; one progress line per module; a summary at the end. Only when every
// module was written does the command succeed.
class FlashAll {
public:
    FlashAll(const CliRequest& request, const CliOutput& output);
    ExitCode run();

private:
    // The modules on the bus; with --wait, those plugged in until the bus settles.
    QList<ModuleBus::Module> present() const;

    const CliRequest& request;
    const CliOutput& output;
};
