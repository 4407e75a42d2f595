#pragma once

#include <QByteArray>

// Why the module could not be opened, as far as the system can tell: the most common cause on
// Linux is a device node the user may not open because the device-access rule is missing.
class DeviceAccess {
public:
    // The node of the first module on the bus, as the enumeration reports it; empty when none.
    static QByteArray modulePath();
    // True when the operating system refuses this user read and write access to the node.
    static bool denied(const QByteArray& path);
};
