#pragma once

#include "modulestate.h"
#include "operationoutcome.h"

#include <QByteArray>
#include <QString>

class ModuleOperations;

// The settings panel's dealings with one module: the page its choices were made on, whether the
// panel shows this module at all, and whether it is to be read anew. Reset when the module
// changes: choices made on one module's page are never saved onto another's.
class SettingsFlow {
public:
    // The module left or another took its place.
    void reset();

    // The panel was filled from this module's page (a read, a restore, a save read back).
    void panelFilled(const QByteArray& page);
    // A save may go on only from a panel filled from the module there now.
    bool panelOfThisModule() const { return filled; }
    // The page the panel's choices were made on; empty when it is unknown (a write failed).
    const QByteArray& panelPage() const { return page; }
    void forgetPanelPage() { page.clear(); }

    // Whether the next settings command reads the module (true until a read filled the panel).
    bool reloadNeeded = true;
    // The page changed under the panel and the user chose to load it anew on the next tick.
    bool reloadPending = false;

    // Session thread, after a save the module failed once its page was backed up: the page is read
    // back and compared with that backup, and the failure's text says whether the module changed.
    // `state` is the one `operations` works on.
    static void tellWhatTheModuleHolds(
        ModuleOperations& operations, const ModuleState& state, OperationOutcome& outcome);

private:
    QByteArray page;
    bool filled = false;
};
