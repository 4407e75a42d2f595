/*
 * Asks the user's yes or no before a write and turns an answer other than yes into the command's
 * failure. ask consults InterruptWatch, the --yes flag and Terminal in that order; refusal builds
 * the failure with its status and kind, and refuse writes it through CliOutput.
 */
#include "confirmation.h"

#include "clioutput.h"
#include "interruptwatch.h"
#include "terminal.h"

#include <QCoreApplication>

Confirmation::Answer Confirmation::ask(bool yes, const QString& question)
{
    // A signal already received outweighs --yes: the command stops rather than going on.
    if (InterruptWatch::interrupted())
        return Answer::Interrupted;
    if (yes)
        return Answer::Yes;
    if (!Terminal::canAsk())
        return Answer::NobodyToAsk;
    // Nothing is under way while the question waits: the handler's word that a write under way
    // is finished would be untrue here, so the refusal says what happened instead.
    const bool deferred = InterruptWatch::noticeDeferred();
    InterruptWatch::deferNotice(true);
    const std::optional<bool> answer = Terminal::confirm(question);
    InterruptWatch::deferNotice(deferred);
    if (!answer)
        return Answer::Interrupted;
    return *answer ? Answer::Yes : Answer::No;
}

QString Confirmation::interruptedText()
{
    return QCoreApplication::translate("Confirmation", "Прервано: ответ «нет».");
}

QString Confirmation::cannotAskText(const QString& question)
{
    return question + QLatin1Char('\n')
        + QCoreApplication::translate(
            "Confirmation", "Нет терминала, чтобы подтвердить: добавьте --yes.");
}

CliOutput::Failure Confirmation::refusal(
    Answer answer, const QString& question, const QString& outcome)
{
    if (answer == Answer::NobodyToAsk)
        return { ExitCode::Usage, QStringLiteral("no-terminal"),
            cannotAskText(question) + QLatin1Char('\n') + outcome };
    if (answer == Answer::Interrupted)
        return { ExitCode::Interrupted, QStringLiteral("interrupted"),
            interruptedText() + QLatin1Char('\n') + outcome };
    // No, and any other answer passed here, is "declined" with status Usage and only the outcome
    // as its message.
    return { ExitCode::Usage, QStringLiteral("declined"), outcome };
}

ExitCode Confirmation::refuse(Answer answer, const QString& question, const QString& outcome)
{
    const CliOutput::Failure failure = refusal(answer, question, outcome);
    return CliOutput::fail(failure.code, failure.kind, failure.message);
}
