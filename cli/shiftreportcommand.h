#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "shiftreport.h"

#include <QJsonObject>

// tarsvind-cli record report: the shift report of the figures read from the record, as a
// self-contained HTML page in the file named by --output (written by the rule of every file the
// command line writes) and, with --json, as the same figures.
class ShiftReportCommand {
public:
    ShiftReportCommand(const CliRequest& request, const CliOutput& output);
    ExitCode write(const ShiftReport::Figures& figures);
    static QJsonObject json(const ShiftReport::Figures& figures);

private:
    static QString summary(const ShiftReport::Figures& figures);

    const CliRequest& request;
    const CliOutput& output;
};
