#pragma once

#include "modulestate.h"
#include "operationoutcome.h"

#include <QString>

class ModuleOperations;

// What a flow may ask of the session controller that runs it: a box of the bridge, a question,
// and what this connection knows of the module. The flows see the controller only through this,
// so that each can be read, and tested, without it.
class SessionHost {
public:
    enum MessageType : quint8 {
        MessageWarning = 1,
        MessageError = 2,
        MessageOkCancel = 3,
    };

    // A box of the bridge; once the program ends its texts go to stderr instead. From the
    // controller's thread or the session's, never from the GUI thread.
    virtual void askUser(quint8 type, const QString& text, const QString& infText) = 0;
    // An OK/Cancel box; true for OK. Same threads as askUser().
    virtual bool confirm(const QString& text, const QString& infText) = 0;
    // The module's state: the session's thread's while a session runs, the controller's between.
    virtual const ModuleState& moduleState() const = 0;
    // A car's name as the car list shows it, or as the module's database named it.
    virtual QString carNameOf(quint16 number) = 0;

protected:
    ~SessionHost() = default;
};
