/*
 * Builds and reads operation outcomes: the Result that decides, the one-line error text the
 * journal and command line share, and the three constructors, for a module failure, a refusal, and
 * an outcome carrying an earlier step's backup facts.
 */
#include "operationoutcome.h"

#include "protocolcodes.h"
#include "sessiontexts.h"

#include <QStringList>

Result OperationOutcome::result() const
{
    if (!reports.isEmpty())
        return reports.last();
    // With no reports the outcome still answers, with a Result whose error is ErrInternal, so
    // callers need not check the list first.
    Result none;
    none.error = ErrInternal;
    return none;
}

QString OperationOutcome::errorLine() const
{
    return oneLine(text.isEmpty() ? title : title + QLatin1Char('\n') + text);
}

QString OperationOutcome::oneLine(const QString& lines)
{
    QStringList parts;
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        const QString part = line.simplified();
        if (part.isEmpty())
            continue;
        // A previous part with no closing punctuation gets a full stop before the next is added:
        // "Busy" and "Retry" become "Busy. Retry".
        if (!parts.isEmpty() && !QStringView(u".!?:;…").contains(parts.last().back()))
            parts.last() += QLatin1Char('.');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

OperationOutcome OperationOutcome::moduleFailure(const QList<Result>& reports)
{
    OperationOutcome outcome;
    outcome.reports = reports;
    const Result last = outcome.result();
    outcome.failure = last.error == ErrVerify ? Failure::Verify : Failure::Module;
    outcome.title = SessionTexts::errorTitle();
    outcome.text = SessionTexts::failure(last.cmd, last.error);
    return outcome;
}

OperationOutcome OperationOutcome::refusal(
    Failure failure, const QString& title, const QString& text, bool warning)
{
    OperationOutcome outcome;
    outcome.failure = failure;
    outcome.title = title;
    outcome.text = text;
    outcome.warning = warning;
    return outcome;
}

OperationOutcome OperationOutcome::withBackupOf(
    OperationOutcome outcome, const OperationOutcome& before)
{
    outcome.backupPath = before.backupPath;
    outcome.noBackup = before.noBackup;
    return outcome;
}
