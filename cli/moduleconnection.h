#pragma once

#include "clioutput.h"
#include "exitcode.h"
#include "loader.h"
#include "modulelock.h"
#include "moduleoperations.h"
#include "modulestate.h"

#include <QByteArray>
#include <QString>

#include <hidapi.h>

#include <memory>
#include <optional>

// One module held for a whole command session: the lock shared with the programmer, the open
// device, and the operations on it with this connection's state. Released in reverse when it
// goes. Made, used and let go on one thread: the operations' worker lives there.
class ModuleConnection {
public:
    ModuleConnection() = default;
    ~ModuleConnection();
    ModuleConnection(const ModuleConnection&) = delete;
    ModuleConnection& operator=(const ModuleConnection&) = delete;

    // Nothing when the module is held and open; otherwise why not (busy, the lock unusable, the
    // device refused), for the caller to say.
    std::optional<CliOutput::Failure> open(const QByteArray& path, ModuleOperations::Hooks hooks);
    void close();

    ModuleOperations& operations() { return *moduleOperations; }
    const ModuleState& state() const { return moduleState; }
    // The outer flash's size as the information query found it, in bytes.
    quint32 outerFlashSize();

    // The serial number the module at `path` gives in its information record, asked under its
    // lock and written nowhere; empty when it cannot be asked (busy, gone, no answer).
    static QString serialOf(const QByteArray& path);

private:
    ModuleLock lock;
    hid_device* device = nullptr;
    std::unique_ptr<Loader> loader;
    ModuleState moduleState;
    std::unique_ptr<ModuleOperations> moduleOperations;
};
