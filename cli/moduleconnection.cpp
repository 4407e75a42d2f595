#include "moduleconnection.h"

#include "clioutput.h"
#include "deviceaccess.h"
#include "protocolcodes.h"
#include "sessiontexts.h"

#include <QCoreApplication>
#include <QMetaObject>

ModuleConnection::~ModuleConnection() { close(); }

ExitCode ModuleConnection::open(const QByteArray& path, ModuleOperations::Hooks hooks)
{
    lock.setPath(ModuleLock::pathFor(path));
    if (!lock.acquire()) {
        CliOutput::message(lock.busy()
                ? SessionTexts::busyTitle() + QLatin1Char('\n') + SessionTexts::busyText()
                : SessionTexts::lockRefusedText(lock.path(), lock.errorString()));
        return ExitCode::NoModule;
    }
    device = hid_open_path(path.constData());
    if (device && hid_set_nonblocking(device, 1) != 0) {
        hid_close(device);
        device = nullptr;
    }
    if (!device) {
        QString text = SessionTexts::errorTitle() + QLatin1Char('\n')
            + SessionTexts::failure(CmdQuery, ErrSessionOpen);
        if (DeviceAccess::denied(path))
            text += QLatin1Char('\n') + SessionTexts::accessHint();
        CliOutput::message(text);
        lock.release();
        return ExitCode::ModuleFailed;
    }
    loader = std::make_unique<Loader>();
    moduleOperations
        = std::make_unique<ModuleOperations>(*loader, device, moduleState, std::move(hooks));
    return ExitCode::Done;
}

void ModuleConnection::close()
{
    moduleOperations.reset();
    loader.reset();
    if (device)
        hid_close(device);
    device = nullptr;
    moduleState.forget();
    lock.release();
}

// The Loader keeps what its information query detected and offers it only to the meta-object
// system.
quint32 ModuleConnection::outerFlashSize()
{
    quint32 size = 0;
    if (loader)
        QMetaObject::invokeMethod(
            loader.get(), "getOuterFlashSize", Qt::DirectConnection, Q_RETURN_ARG(quint32, size));
    return size;
}
