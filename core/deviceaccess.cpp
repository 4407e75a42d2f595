#include "deviceaccess.h"

#include "protocolcodes.h"

#include <hidapi.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

QByteArray DeviceAccess::modulePath()
{
    hid_device_info* devices = hid_enumerate(Protocol::UsbVendorId, Protocol::UsbProductId);
    const QByteArray path = devices && devices->path ? QByteArray(devices->path) : QByteArray();
    hid_free_enumeration(devices);
    return path;
}

bool DeviceAccess::denied(const QByteArray& path)
{
#ifdef Q_OS_UNIX
    // access() answers for the real user, as open() would; a node that is gone or busy is no
    // permission problem and gets no hint.
    return !path.isEmpty() && ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    Q_UNUSED(path);
    return false;
#endif
}
