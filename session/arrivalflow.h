#pragma once

#include "automaticstep.h"
#include "conflictwatch.h"
#include "operationoutcome.h"
#include "result.h"
#include "sessionoperation.h"

#include <QtGlobal>

#include <optional>
#include <string>

class RecoveryFlow;
class SessionHost;
class SessionScreens;

// Which module the poll sees, tick by tick: one arriving, leaving, or swapped for another while
// the poll was stopped, and several at once (a conflict, in which none is used). Also what the
// module's information read said of what it can do.
class ArrivalFlow : public AutomaticStep {
public:
    enum class Change { None, Arrived, Left, Swapped };

    ArrivalFlow(SessionHost& host, SessionScreens& screens, RecoveryFlow& recovery);

    // The modules the poll counted this tick: what changed. A conflict is told once, with a box.
    Change see(int modules);
    // The controller took the change in: the module now there, or none.
    void arrived();
    void left();

    bool connected() const { return present; }
    // The bus went unwatched (a session, a box): the first tick after looks whether the module
    // there is still the same.
    void lookAgainNextTick() { identityCheckDue = true; }

    // The information read of an arrived module, due on the next tick until it was made.
    bool infoDue() const { return infoPending; }
    void setInfoDue(bool due) { infoPending = due; }
    // The poll's step: the information read, while it is due.
    std::optional<quint8> dueButton() const override;
    void setStepDue(bool due) override { infoPending = due; }
    // The session: the information read and the library's newer firmware for the module it
    // found; then the screens show what was read, and the recovery tells what did not end.
    SessionOperation startInfo();
    // What the information read said the module can do (all until it was read).
    void identified(quint8 moduleFunctionality) { functions = moduleFunctionality; }
    quint8 functionality() const { return functions; }

private:
    bool swapped();
    void infoRead(const OperationOutcome& outcome);
    void showDeviceInfo(const Result& r);

    SessionHost& host;
    SessionScreens& screens;
    RecoveryFlow& recovery;
    ConflictWatch conflictWatch;
    bool present = false;
    bool infoPending = false;
    quint8 functions;
    // The bus's identity of the module identified last.
    std::optional<std::string> identifiedModule;
    bool identityCheckDue = false;
};
