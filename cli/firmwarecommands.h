#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "firmwarefacts.h"
#include "modulestate.h"

#include <QJsonObject>
#include <QString>

// The command line's firmware library: the offline check of a file and the listing of the
// library (all of it, or what fits the module plugged in). The library is the core's.
class FirmwareCommands {
public:
    FirmwareCommands(const CliRequest& request, const CliOutput& output);

    // check FILE: no module needed. A file that passes is kept in the library.
    ExitCode check() const;
    // firmware: every file of the library, newest first.
    ExitCode list() const;
    // firmware --module: the files for the module identified.
    ExitCode listFor(const ModuleState& module) const;

private:
    static QJsonObject factsJson(const FirmwareFacts& facts);
    static QString factsText(const FirmwareFacts& facts);
    static QString sectionsText(const FirmwareFacts& facts);
    ExitCode show(const QList<FirmwareFacts>& files, QJsonObject document) const;

    const CliRequest& request;
    const CliOutput& output;
};
