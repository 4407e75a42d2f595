/*
 * Holds one module for a session in a fixed order: the module's lock first, then the HID device
 * opened non-blocking, then a Loader and the ModuleOperations built over that device and this
 * connection's state. close() undoes these steps in reverse order, and the destructor calls it.
 * serialOf repeats the lock-and-open steps briefly with its own lock and a throwaway Loader, asks
 * only for the information record, and closes again.
 */
#include "moduleconnection.h"

#include "deviceaccess.h"
#include "deviceinfo.h"
#include "protocolcodes.h"
#include "sessiontexts.h"

#include <QCoreApplication>
#include <QMetaObject>

ModuleConnection::~ModuleConnection() { close(); }

std::optional<CliOutput::Failure> ModuleConnection::open(
    const QByteArray& path, ModuleOperations::Hooks hooks)
{
    // The lock is taken before the device is opened, so a module someone else holds is reported as
    // busy and is never touched.
    lock.setPath(ModuleLock::pathFor(path));
    if (!lock.acquire()) {
        if (lock.busy())
            return CliOutput::Failure { ExitCode::NoModule, QStringLiteral("busy"),
                SessionTexts::busyTitle() + QLatin1Char('\n') + SessionTexts::busyText() };
        return CliOutput::Failure { ExitCode::NoModule, QStringLiteral("lock-unusable"),
            SessionTexts::lockRefusedText(lock.path(), lock.errorString()) };
    }
    device = hid_open_path(path.constData());
    // A device that cannot be switched to non-blocking is closed and treated as not opened, so it
    // falls into the open-failed branch below.
    if (device && hid_set_nonblocking(device, 1) != 0) {
        hid_close(device);
        device = nullptr;
    }
    if (!device) {
        QString text = SessionTexts::errorTitle() + QLatin1Char('\n')
            + SessionTexts::failure(CmdQuery, ErrSessionOpen);
        // The access hint is added only when the device node itself refuses this user.
        if (DeviceAccess::denied(path))
            text += QLatin1Char('\n') + SessionTexts::accessHint();
        // The lock is released on this failure, so the module is free again for the next attempt
        // or for the programmer.
        lock.release();
        return CliOutput::Failure { ExitCode::ModuleFailed, QStringLiteral("open-failed"), text };
    }
    // The operations are given this Loader and device, so both must exist first; close() resets
    // them in the opposite order, operations before the loader.
    loader = std::make_unique<Loader>();
    moduleOperations
        = std::make_unique<ModuleOperations>(*loader, device, moduleState, std::move(hooks));
    return std::nullopt;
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
    // Stays 0 when no loader is open or when the meta-call does not run.
    quint32 size = 0;
    if (loader)
        QMetaObject::invokeMethod(
            loader.get(), "getOuterFlashSize", Qt::DirectConnection, Q_RETURN_ARG(quint32, size));
    return size;
}

QString ModuleConnection::serialOf(const QByteArray& path)
{
    ModuleLock held(ModuleLock::pathFor(path));
    // A module someone else holds gives an empty serial at once, with no waiting and no opening.
    if (!held.acquire())
        return QString();
    hid_device* opened = hid_open_path(path.constData());
    if (!opened)
        return QString();
    QString serial;
    if (hid_set_nonblocking(opened, 1) == 0) {
        Loader asker;
        QObject::connect(
            &asker, &Loader::s_getResult, &asker,
            [&serial](Result report) {
                // The connection is direct, so the lambda runs where the signal is emitted; any
                // result other than DoneInfo leaves the serial empty.
                if (report.cmd == DoneInfo)
                    serial = DeviceInfo::serialOnScreen(report.data);
            },
            Qt::DirectConnection);
        asker.getInfo(opened);
    }
    hid_close(opened);
    return serial;
}
