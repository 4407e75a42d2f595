/*
 * Turns an OperationOutcome into what the command line reports: an exit code, a kind word and a
 * message, each chosen from the outcome's failure. report() combines the three and prints nothing
 * for a successful outcome. Each switch lists every Failure value; the return after each switch
 * gives the module-failed answer for a value outside them.
 */
#include "outcomereport.h"

#include "clioutput.h"

#include <QCoreApplication>

ExitCode OutcomeReport::exitCode(const OperationOutcome& outcome)
{
    using Failure = OperationOutcome::Failure;
    // File, backup, other-device and unknown-car refusals share FileRefused. A declined write and
    // a changed page share Usage. Module errors, a missing page and a backup or journal not kept
    // share ModuleFailed.
    switch (outcome.failure) {
    case Failure::None:
        return ExitCode::Done;
    case Failure::Verify:
        return ExitCode::VerifyMismatch;
    case Failure::FileRefused:
    case Failure::BackupRefused:
    case Failure::OtherDevice:
    case Failure::UnknownCar:
        return ExitCode::FileRefused;
    case Failure::Declined:
    case Failure::PageChanged:
        return ExitCode::Usage;
    case Failure::Interrupted:
        return ExitCode::Interrupted;
    case Failure::Busy:
        return ExitCode::NoModule;
    case Failure::Module:
    case Failure::NoPage:
    case Failure::BackupNotKept:
    case Failure::JournalNotKept:
        return ExitCode::ModuleFailed;
    }
    return ExitCode::ModuleFailed;
}

QString OutcomeReport::kind(const OperationOutcome& outcome)
{
    using Failure = OperationOutcome::Failure;
    switch (outcome.failure) {
    case Failure::None:
        return QString();
    case Failure::Module:
        return QStringLiteral("module-failed");
    case Failure::Verify:
        return QStringLiteral("verify-mismatch");
    case Failure::FileRefused:
        return QStringLiteral("file-refused");
    case Failure::BackupRefused:
        return QStringLiteral("backup-refused");
    case Failure::OtherDevice:
        return QStringLiteral("other-device");
    case Failure::Declined:
        return QStringLiteral("declined");
    case Failure::UnknownCar:
        return QStringLiteral("unknown-car");
    case Failure::NoPage:
        return QStringLiteral("no-page");
    case Failure::Busy:
        return QStringLiteral("busy");
    case Failure::BackupNotKept:
        return QStringLiteral("backup-not-kept");
    case Failure::JournalNotKept:
        return QStringLiteral("journal-not-kept");
    case Failure::Interrupted:
        return QStringLiteral("interrupted");
    case Failure::PageChanged:
        return QStringLiteral("page-changed");
    }
    return QStringLiteral("module-failed");
}

QString OutcomeReport::text(const OperationOutcome& outcome)
{
    // Title and text are joined by a newline only when both are present: title "X" with text "Y"
    // gives "X\nY", and text "Y" alone gives "Y".
    QString text = outcome.title;
    if (!outcome.text.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + outcome.text;
    // A declined outcome that carries no words still gets a cancellation message, so the failure
    // is never reported silently.
    if (outcome.failure == OperationOutcome::Failure::Declined && text.isEmpty())
        text = QCoreApplication::translate("OutcomeReport", "Отменено.");
    return text;
}

ExitCode OutcomeReport::report(const OperationOutcome& outcome)
{
    // A successful outcome returns Done without printing anything; every failure is printed with
    // its code, kind and text.
    if (outcome.ok())
        return ExitCode::Done;
    return CliOutput::fail(exitCode(outcome), kind(outcome), text(outcome));
}
