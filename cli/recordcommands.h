#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "recordhistory.h"

#include <QString>

#include <optional>

// The central record from the command line: `record status` (the connection, the lines still
// to send, those set aside and why, the last sending), `record sync` (send now and wait), and the
// history and the customer's report read from the record of every station (`--record`). Every
// talk with the server has its own stated bound and ends at once on a signal; a failure is said
// on stderr and, with --json, as the error object every command has.
class RecordCommands {
public:
    // How long the server may give no sign (no answer, no batch stored) before a command of the
    // record gives up on it.
    static constexpr int AnswerMs = 10000;

    RecordCommands(const CliRequest& request, const CliOutput& output);
    ExitCode run();
    ExitCode history();
    ExitCode report();

private:
    ExitCode status();
    ExitCode sync();
    // The shift report of a period, read from the record (`record report`).
    ExitCode shift();
    // The connection set, or a failure said and its status: none set, or no driver.
    bool usable(QString* url, ExitCode* code) const;
    // The failure of a talk with the server that ended without an answer or with an error.
    static ExitCode unreachable(const QString& reason, bool interrupted);
    static QString noAnswerText();
    // The lines the record holds for `question`, read within the bound of every talk with the
    // server; nothing, with the failure said and its status in `code`, otherwise.
    static std::optional<RecordHistory::Lines> readHistory(
        const QString& url, const RecordHistory::Question& question, ExitCode* code);

    const CliRequest& request;
    const CliOutput& output;
};
