/*
 * Takes the module's lock for a command session and decides whether a failure is told: a user's
 * command waits, the poll's read does not, and a refusal other than busy is said once until
 * reset().
 */
#include "lockgate.h"

#include "deviceaccess.h"
#include "sessionhost.h"
#include "sessiontexts.h"

LockGate::LockGate(SessionHost& host)
    : host(host)
{
}

LockGate::Taking LockGate::take(bool automatic)
{
    lock.setPath(ModuleLock::pathFor(DeviceAccess::modulePath()));
    if (lock.acquire(automatic ? 0 : ModuleLock::DefaultWaitMs)) {
        refusalShown = false;
        return Taking::Taken;
    }
    const bool busyNow = lock.busy();
    if (!busyNow)
        qWarning("Module lock not taken: %s", qPrintable(lock.errorString()));
    // A poll read stays quiet when busy or when the refusal was already shown; a user's command is
    // always told.
    if (automatic && (busyNow || refusalShown))
        return Taking::NotTaken;
    if (busyNow) {
        host.askUser(
            SessionHost::MessageWarning, SessionTexts::busyTitle(), SessionTexts::busyText());
    } else {
        refusalShown = true;
        host.askUser(SessionHost::MessageError, SessionTexts::errorTitle(),
            SessionTexts::lockRefusedText(lock.path(), lock.errorString()));
    }
    return Taking::Told;
}
