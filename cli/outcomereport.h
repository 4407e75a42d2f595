#pragma once

#include "exitcode.h"
#include "operationoutcome.h"

// How an operation's outcome reaches a script: its exit status, and on stderr the texts of the
// box the programmer would have shown.
class OutcomeReport {
public:
    static ExitCode exitCode(const OperationOutcome& outcome);
    // Writes the box's texts to stderr when the outcome failed; returns its exit status.
    static ExitCode report(const OperationOutcome& outcome);
};
