#include "arrivalflow.h"

#include "buttoncode.h"
#include "deviceinfo.h"
#include "moduleidentity.h"
#include "moduleoperations.h"
#include "protocolcodes.h"
#include "recoveryflow.h"
#include "sessionhost.h"
#include "sessionscreens.h"
#include "sessiontexts.h"

ArrivalFlow::ArrivalFlow(SessionHost& host, SessionScreens& screens, RecoveryFlow& recovery)
    : host(host)
    , screens(screens)
    , recovery(recovery)
    , functions(DeviceInfo::AllFunctions)
{
}

ArrivalFlow::Change ArrivalFlow::see(int modules)
{
    switch (conflictWatch.see(modules)) {
    case ConflictWatch::Change::Began:
        emit screens.moduleConflict(true);
        host.askUser(SessionHost::MessageWarning, SessionTexts::conflictTitle(),
            SessionTexts::conflictText());
        break;
    case ConflictWatch::Change::Ended:
        emit screens.moduleConflict(false);
        break;
    case ConflictWatch::Change::None:
        break;
    }
    const bool found = !conflictWatch.inConflict() && modules == 1;
    if (present && !found)
        return Change::Left;
    if (!present && found)
        return Change::Arrived;
    // Swapped, or unplugged and plugged in again, while the poll was stopped.
    if (present && identityCheckDue && swapped())
        return Change::Swapped;
    return Change::None;
}

SessionOperation ArrivalFlow::startInfo()
{
    return { [](ModuleOperations& operations) {
                OperationOutcome outcome = operations.info();
                if (outcome.ok())
                    outcome.newerFirmware = operations.newerFirmware();
                return outcome;
            },
        [this](const OperationOutcome& outcome) { infoRead(outcome); } };
}

// A query whose probe could not be sent reports twice; each report is shown as it came.
void ArrivalFlow::infoRead(const OperationOutcome& outcome)
{
    for (const Result& report : outcome.reports) {
        if (report.cmd == DoneInfo)
            showDeviceInfo(report);
        else
            screens.showReport(report);
    }
    const bool identified = outcome.result().cmd == DoneInfo;
    if (identified) {
        const ModuleState& state = host.moduleState();
        emit screens.moduleIdentity(state.identifier, state.serial);
        emit screens.firmwareAvailable(
            outcome.newerFirmware ? outcome.newerFirmware->version.text() : QString(),
            outcome.newerFirmware ? outcome.newerFirmware->path : QString());
    }
    recovery.moduleRead(outcome, identified);
}

void ArrivalFlow::showDeviceInfo(const Result& r)
{
    identified(DeviceInfo::functionality(r.data));
    emit screens.setQmlFunctionality(functions);
    emit screens.writeQml(QStringLiteral("deviceText"), QStringLiteral("text"),
        DeviceInfo::versionText(r.data[0], r.data[1], DeviceInfo::revision(r.data)));
    emit screens.writeQml(
        QStringLiteral("serialText"), QStringLiteral("text"), DeviceInfo::serialOnScreen(r.data));
}

std::optional<quint8> ArrivalFlow::dueButton() const
{
    return infoPending ? std::optional<quint8>(ButtonCode::GetInfo) : std::nullopt;
}

void ArrivalFlow::arrived()
{
    identifiedModule = ModuleIdentity::current();
    identityCheckDue = false;
    present = true;
    infoPending = true;
}

void ArrivalFlow::left()
{
    present = false;
    infoPending = false;
    functions = DeviceInfo::AllFunctions;
    identifiedModule.reset();
    identityCheckDue = false;
}

// Nothing that was read from or approved for the module identified may reach another one, nor the
// same one plugged in again (it may have been changed meanwhile).
bool ArrivalFlow::swapped()
{
    const std::optional<std::string> now = ModuleIdentity::current();
    if (!now)
        return false; // the bus showed no single module this time: looked at again next tick
    identityCheckDue = false;
    if (!identifiedModule) {
        identifiedModule = now;
        return false;
    }
    return *now != *identifiedModule;
}
