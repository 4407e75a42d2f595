/*
 * Ends a session that no flow claimed: a refusal gets its box, a "nothing done" report just
 * returns the panel to idle, and any other report is shown as the module's failure. sessionStarted
 * must run before the session's outcome arrives, because the failure box asks the recovery flow
 * for a note based on whether that session was a write or a firmware write.
 */
#include "sessionscreens.h"

#include "protocolcodes.h"
#include "recoveryflow.h"
#include "sessionhost.h"
#include "sessiontexts.h"

SessionScreens::SessionScreens(SessionHost& host, RecoveryFlow& recovery)
    : host(host)
    , recovery(recovery)
{
}

void SessionScreens::sessionStarted(bool write, bool firmwareWrite)
{
    writeSession = write;
    firmwareWriteSession = firmwareWrite;
}

SessionOperation SessionScreens::nothing()
{
    return { [](ModuleOperations&) { return nothingDone(); },
        [this](const OperationOutcome& outcome) { showEnd(outcome); } };
}

OperationOutcome SessionScreens::nothingDone()
{
    OperationOutcome nothing;
    Result done;
    done.cmd = DoneNothing;
    nothing.reports << done;
    return nothing;
}

// A refusal before the module was asked anything has its box (none when the user declined),
// and the user stays on the panel he refused or was refused from.
void SessionScreens::showEnd(const OperationOutcome& outcome)
{
    // When the outcome carries reports, only the last one is judged; a refusal's title and text
    // are then ignored.
    if (!outcome.reports.isEmpty()) {
        showReport(outcome.reports.last());
        return;
    }
    if (!outcome.text.isEmpty() || !outcome.title.isEmpty()) {
        host.askUser(outcome.warning ? SessionHost::MessageWarning : SessionHost::MessageError,
            outcome.title, outcome.text);
    }
    emit panelIdle();
}

void SessionScreens::showReport(const Result& r)
{
    if (r.cmd == DoneNothing) {
        emit panelIdle();
        return;
    }
    // The recovery note uses the flags from sessionStarted, and formEnabled is emitted before
    // panelIdle so the form is usable again once the panel settles.
    host.askUser(SessionHost::MessageError, SessionTexts::errorTitle(),
        SessionTexts::failure(r.cmd, r.error)
            + recovery.cutWriteNote(writeSession, firmwareWriteSession));
    emit formEnabled();
    emit panelIdle();
}
