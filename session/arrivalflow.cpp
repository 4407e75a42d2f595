#include "arrivalflow.h"

#include "buttoncode.h"
#include "deviceinfo.h"
#include "moduleidentity.h"
#include "moduleoperations.h"
#include "sessionhost.h"
#include "sessiontexts.h"

#include <utility>

ArrivalFlow::ArrivalFlow(SessionHost& host, std::function<void(bool several)> conflictTold)
    : host(host)
    , conflictTold(std::move(conflictTold))
    , functions(DeviceInfo::AllFunctions)
{
}

ArrivalFlow::Change ArrivalFlow::see(int modules)
{
    switch (conflictWatch.see(modules)) {
    case ConflictWatch::Change::Began:
        conflictTold(true);
        host.askUser(SessionHost::MessageWarning, SessionTexts::conflictTitle(),
            SessionTexts::conflictText());
        break;
    case ConflictWatch::Change::Ended:
        conflictTold(false);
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
    return [](ModuleOperations& operations) {
        OperationOutcome outcome = operations.info();
        if (outcome.ok())
            outcome.newerFirmware = operations.newerFirmware();
        return outcome;
    };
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
