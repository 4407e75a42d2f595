#pragma once

#include "clioutput.h"
#include "exitcode.h"

#include <QString>

// A question the user answers before something is written: on the terminal, or by --yes given
// beforehand.
class Confirmation {
public:
    // Interrupted: Ctrl+C or SIGTERM came before or at the question, which is answered "no" and
    // the command stops at once with the signal's status.
    enum class Answer { Yes, No, NobodyToAsk, Interrupted };

    static Answer ask(bool yes, const QString& question);
    // The failure of an answer that was not yes (status 2: "declined", or "no-terminal" with the
    // hint to add --yes; a stop by a signal its own), `outcome` said after it ("Прошивка не
    // записана.").
    static ExitCode refuse(Answer answer, const QString& question, const QString& outcome);
    // The same failure, not yet written (a command that tells it later).
    static CliOutput::Failure refusal(
        Answer answer, const QString& question, const QString& outcome);
    // The text a command that could not ask says, the question first.
    static QString cannotAskText(const QString& question);
    // What a command stopped at its question says before its outcome.
    static QString interruptedText();
};
