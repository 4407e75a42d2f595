#pragma once

#include "exitcode.h"

#include <QString>

// A question the user answers before something is written: on the terminal, or by --yes given
// beforehand.
class Confirmation {
public:
    enum class Answer { Yes, No, NobodyToAsk };

    static Answer ask(bool yes, const QString& question);
    // The failure of an answer that was not yes (status 2: "declined", or "no-terminal" with the
    // hint to add --yes), `outcome` said after it ("Прошивка не записана.").
    static ExitCode refuse(Answer answer, const QString& question, const QString& outcome);
    // The text a command that could not ask says, the question first.
    static QString cannotAskText(const QString& question);
};
