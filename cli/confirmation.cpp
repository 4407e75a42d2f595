/*
 * Turns a question into an answer and an answer into a failure: --yes answers before anything is
 * asked, a missing terminal is an answer of its own, and an answer that is not yes becomes status
 * 2 with the kind "no-terminal" or "declined".
 */
#include "confirmation.h"

#include "clioutput.h"
#include "terminal.h"

#include <QCoreApplication>

Confirmation::Answer Confirmation::ask(bool yes, const QString& question)
{
    // --yes is checked before the terminal, so a run with no terminal goes on when it is given.
    if (yes)
        return Answer::Yes;
    if (!Terminal::canAsk())
        return Answer::NobodyToAsk;
    return Terminal::confirm(question) ? Answer::Yes : Answer::No;
}

QString Confirmation::cannotAskText(const QString& question)
{
    return question + QLatin1Char('\n')
        + QCoreApplication::translate(
            "Confirmation", "Нет терминала, чтобы подтвердить: добавьте --yes.");
}

ExitCode Confirmation::refuse(Answer answer, const QString& question, const QString& outcome)
{
    if (answer == Answer::NobodyToAsk)
        return CliOutput::fail(ExitCode::Usage, QStringLiteral("no-terminal"),
            cannotAskText(question) + QLatin1Char('\n') + outcome);
    return CliOutput::fail(ExitCode::Usage, QStringLiteral("declined"), outcome);
}
