#include "outcomereport.h"

#include "clioutput.h"

#include <QCoreApplication>

ExitCode OutcomeReport::exitCode(const OperationOutcome& outcome)
{
    using Failure = OperationOutcome::Failure;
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
        return ExitCode::ModuleFailed;
    }
    return ExitCode::ModuleFailed;
}

ExitCode OutcomeReport::report(const OperationOutcome& outcome)
{
    if (!outcome.ok()) {
        QString text = outcome.title;
        if (!outcome.text.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + outcome.text;
        if (outcome.failure == OperationOutcome::Failure::Declined && text.isEmpty())
            text = QCoreApplication::translate("OutcomeReport", "Отменено.");
        CliOutput::message(text);
    }
    return exitCode(outcome);
}
