#include "afterwritecheck.h"

#include "buttoncode.h"
#include "moduleoperations.h"
#include "restoredifference.h"
#include "sessionhost.h"
#include "sessiontexts.h"

AfterWriteCheck::AfterWriteCheck(SessionHost& host)
    : host(host)
{
}

void AfterWriteCheck::firmwareWriteEnded(bool written)
{
    due = written && host.moduleState().beforeFirmware.has_value();
}

std::optional<quint8> AfterWriteCheck::dueButton() const
{
    return due ? std::optional<quint8>(ButtonCode::AfterFirmware) : std::nullopt;
}

SessionOperation AfterWriteCheck::start()
{
    return [this](ModuleOperations& operations) { return run(operations); };
}

OperationOutcome AfterWriteCheck::run(ModuleOperations& operations)
{
    const ModuleState& state = host.moduleState();
    if (!state.settingsReadable || !state.beforeFirmware)
        return OperationOutcome();
    const std::optional<bool> changed = operations.changedSinceFirmwareWrite();
    if (!changed || !*changed)
        return OperationOutcome();
    const BackupRecord backup = *state.beforeFirmware;
    const RestoreDifference difference(
        backup, state.page, [this](quint16 number) { return host.carNameOf(number); });
    if (!host.confirm(SessionTexts::offerRestoreTitle(),
            SessionTexts::offerRestoreText(SessionTexts::timeText(backup.time))
                + QStringLiteral("\n\n") + difference.text()))
        return OperationOutcome();
    return operations.restore(backup, state.beforeFirmwarePath);
}
