#include "cutwrite.h"

#include "modulebus.h"

#include <QCoreApplication>

namespace {

bool onTheBus(const QByteArray& path)
{
    for (const ModuleBus::Module& module : ModuleBus::modules()) {
        if (module.path == path)
            return true;
    }
    return false;
}

} // namespace

std::optional<CliOutput::Failure> CutWrite::failure(
    const OperationOutcome& outcome, const QByteArray& path, const QString& serial)
{
    if (!outcome.firmwareCut)
        return std::nullopt;
    const bool left = !onTheBus(path);
    const QString what = left
        ? QCoreApplication::translate(
            "CutWrite", "Модуль %1 отключился от шины во время записи прошивки.")
              .arg(serial)
        : QCoreApplication::translate("CutWrite", "Запись прошивки в модуль %1 оборвалась: %2")
              .arg(serial, outcome.errorLine());
    const QString holds = QCoreApplication::translate("CutWrite",
        "В модуле может быть только часть прошивки: пока она не записана целиком, он может не "
        "работать.");
    const QString next = left
        ? QCoreApplication::translate("CutWrite",
            "Подключите его снова и допишите прошивку: tarsvind-cli flash --resume --serial %1")
              .arg(serial)
        : QCoreApplication::translate(
            "CutWrite", "Запишите её заново: tarsvind-cli flash --resume --serial %1")
              .arg(serial);
    return CliOutput::Failure { ExitCode::ModuleFailed,
        left ? QStringLiteral("module-lost") : QStringLiteral("module-failed"),
        what + QLatin1Char('\n') + holds + QLatin1Char('\n') + next };
}
