#pragma once

#include "exitcode.h"
#include "loader.h"
#include "modulelock.h"
#include "moduleoperations.h"
#include "modulestate.h"

#include <QByteArray>
#include <QString>

#include <hidapi.h>

#include <memory>

// One module held for a whole command session: the lock shared with the programmer, the open
// device, and the operations on it with this connection's state. Released in reverse when it
// goes.
class ModuleConnection {
public:
    ModuleConnection() = default;
    ~ModuleConnection();
    ModuleConnection(const ModuleConnection&) = delete;
    ModuleConnection& operator=(const ModuleConnection&) = delete;

    // Done, or the exit status with the reason already on stderr.
    ExitCode open(const QByteArray& path, ModuleOperations::Hooks hooks);
    void close();

    ModuleOperations& operations() { return *moduleOperations; }
    const ModuleState& state() const { return moduleState; }
    // The outer flash's size as the information query found it, in bytes.
    quint32 outerFlashSize();

private:
    ModuleLock lock;
    hid_device* device = nullptr;
    std::unique_ptr<Loader> loader;
    ModuleState moduleState;
    std::unique_ptr<ModuleOperations> moduleOperations;
};
