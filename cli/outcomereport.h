#pragma once

#include "exitcode.h"
#include "operationoutcome.h"

#include <QString>

// How an operation's outcome reaches a script: its exit status, its kind for --json, and on
// stderr the texts of the box the programmer would have shown.
class OutcomeReport {
public:
    static ExitCode exitCode(const OperationOutcome& outcome);
    // A stable English word for the failure: "module-failed", "verify-mismatch", "declined", ...
    static QString kind(const OperationOutcome& outcome);
    // The box's texts on one message (title, then text).
    static QString text(const OperationOutcome& outcome);
    // Reports the failure when the outcome failed (stderr, and --json's error); returns its
    // exit status.
    static ExitCode report(const OperationOutcome& outcome);
};
