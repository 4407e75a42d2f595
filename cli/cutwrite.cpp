/*
 * Builds the failure told for a module whose exchange broke off. failure handles a firmware write
 * cut part-way, and lost handles a module that failed any other exchange after leaving the bus.
 * Both ask the bus whether the module is still at its path; when it is gone, the kind is
 * module-lost, and both give status 5.
 */
#include "cutwrite.h"

#include "modulebus.h"

#include <QCoreApplication>

std::optional<CliOutput::Failure> CutWrite::failure(
    const OperationOutcome& outcome, const QByteArray& path, const QString& serial, bool retried)
{
    if (!outcome.firmwareCut)
        return std::nullopt;
    // The bus is asked now, after the outcome: a module no longer at its path is told as one that
    // left rather than one that refused the write.
    const bool left = !ModuleBus::present(path);
    const QString what = left
        ? QCoreApplication::translate(
            "CutWrite", "Модуль %1 отключился от шины во время записи прошивки.")
              .arg(serial)
        : QCoreApplication::translate("CutWrite", "Запись прошивки в модуль %1 оборвалась: %2")
              .arg(serial, outcome.errorLine());
    const QString holds = QCoreApplication::translate("CutWrite",
        "В модуле может быть только часть прошивки: пока она не записана целиком, он может не "
        "работать.");
    // With retried, nothing is to be typed; otherwise the next step is flash --resume with the
    // serial, asking the user to plug the module in first only when it left.
    QString next;
    if (retried)
        next = QCoreApplication::translate("CutWrite",
            "Подключите его снова: в этом сеансе прошивка будет записана в него заново.");
    else if (left)
        next = QCoreApplication::translate("CutWrite",
            "Подключите его снова и допишите прошивку: tarsvind-cli flash --resume --serial %1")
                   .arg(serial);
    else
        next = QCoreApplication::translate(
            "CutWrite", "Запишите её заново: tarsvind-cli flash --resume --serial %1")
                   .arg(serial);
    return CliOutput::Failure { ExitCode::ModuleFailed,
        left ? QStringLiteral("module-lost") : QStringLiteral("module-failed"),
        what + QLatin1Char('\n') + holds + QLatin1Char('\n') + next };
}

std::optional<CliOutput::Failure> CutWrite::lost(
    const OperationOutcome& outcome, const QByteArray& path, const QString& serial)
{
    // Only a Module failure whose module is gone from its path is handled here. When no serial is
    // known, the message names the path instead.
    if (outcome.failure != OperationOutcome::Failure::Module || ModuleBus::present(path))
        return std::nullopt;
    // The exchange that failed is told after what happened to the module: it left.
    return CliOutput::Failure { ExitCode::ModuleFailed, QStringLiteral("module-lost"),
        QCoreApplication::translate("CutWrite", "Модуль %1 отключился от шины.")
                .arg(serial.isEmpty() ? QString::fromLocal8Bit(path) : serial)
            + QLatin1Char('\n') + outcome.errorLine() + QLatin1Char('\n')
            + QCoreApplication::translate(
                "CutWrite", "Подключите его снова и повторите команду.") };
}
