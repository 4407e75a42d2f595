#pragma once

#include "automaticstep.h"
#include "checkedfirmware.h"
#include "interruptiontexts.h"
#include "operationoutcome.h"

#include <QString>

#include <optional>

class SessionHost;

// Writes that did not end: one this program saw cut off by the module leaving the bus, and the
// ones the journal shows begun and never ended (by this run or an earlier one). The user is told
// of each once; a cut firmware write is offered to be written again, and nothing is written
// unless the user says so.
class RecoveryFlow : public AutomaticStep {
public:
    explicit RecoveryFlow(SessionHost& host);

    // The module left or another took its place: an offer made for it is void. A write cut off by
    // the unplug is kept, to be told when a module is back.
    void reset();

    // The failure box's addition when the session was a write (`firmware` or a settings write)
    // and the module is no longer on the bus: the write was cut off, not refused.
    QString cutWriteNote(bool writeSession, bool firmware);

    // After a module's information read (`identified` when it succeeded): the reminder of a write
    // cut off by the unplug, the writes left unfinished, and the offer of a cut firmware write.
    void moduleRead(const OperationOutcome& outcome, bool identified);

    // The user took the offer: the file is chosen on the next poll tick, once.
    bool pending() const { return firmware.has_value(); }
    std::optional<CheckedFirmware> take();
    // The poll's step: the offer taken, its file chosen as the library's would be (take()).
    std::optional<quint8> dueButton() const override;
    void setStepDue(bool) override { }

private:
    void remindCutWrite();
    void showUnfinished(const OperationOutcome& outcome);
    void offer(const FirmwareRecovery& recovery);

    SessionHost& host;
    // A write cut off by the module leaving the bus.
    std::optional<InterruptionTexts::Write> cutWrite;
    // The file of the offer the user took, its bytes read already.
    std::optional<CheckedFirmware> firmware;
};
