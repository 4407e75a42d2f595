#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "installationreport.h"
#include "journalentry.h"
#include "modulestate.h"

#include <QJsonObject>

class QCommandLineParser;

// tarsvind-cli report: the installation report as HTML, from the module plugged in or, with
// --serial, from the journal alone. PDF is the programmer's: the command line links no Qt Gui.
class ReportCommand {
public:
    ReportCommand(const CliRequest& request, const CliOutput& output);
    // report's own rules for its options, told before any module is looked for: the refusal,
    // or empty.
    static QString usageProblem(const QCommandLineParser& parser, const CliRequest& request);
    // `settings` is the settings document of the module's page, for the JSON output.
    ExitCode fromModule(const ModuleState& state, const QJsonObject& settings);
    ExitCode fromJournal();
    // From the history of these lines (the central record's); `notFound` when the module is
    // not among them with its settings known.
    ExitCode fromHistory(const QList<JournalEntry>& history, const QString& notFound);

private:
    InstallationReport filledIn() const;
    ExitCode write(const InstallationReport& report);

    const CliRequest& request;
    const CliOutput& output;
};
