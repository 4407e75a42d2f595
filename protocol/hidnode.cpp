/*
 * Gives each hidraw path a text that changes whenever the system makes a new node for it.
 * identity() forwards to a probe held in a function-local static, which starts as systemIdentity
 * and is replaced by setProbe. On Linux the text joins the node's device numbers, its inode and
 * the resolved sysfs device path.
 */
#include "hidnode.h"

#include <QtGlobal>

#include <cstring>
#include <utility>

#ifdef Q_OS_LINUX
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace HidNode {

namespace {

    Probe& currentProbe()
    {
        // The static is set on first use, so a setProbe call, made before or after any identity
        // call, applies to every later call.
        static Probe probe = systemIdentity;
        return probe;
    }

} // namespace

std::string identity(const char* path)
{
    const Probe& probe = currentProbe();
    return path && probe ? probe(path) : std::string();
}

void setProbe(Probe probe) { currentProbe() = std::move(probe); }

#ifdef Q_OS_LINUX

std::string systemIdentity(const char* path)
{
    struct stat node;
    if (!path || ::stat(path, &node) != 0 || !S_ISCHR(node.st_mode))
        return std::string();
    std::string identity = std::to_string(major(node.st_rdev)) + ':'
        + std::to_string(minor(node.st_rdev)) + ' ' + std::to_string(node.st_ino);
    // /sys/class/hidraw/hidrawN/device leads to .../0003:0483:0001.000K, K new for every device.
    const char* name = std::strrchr(path, '/');
    const std::string link
        = std::string("/sys/class/hidraw/") + (name ? name + 1 : path) + "/device";
    char resolved[PATH_MAX];
    // If the link does not resolve, the identity still carries the device number and the inode.
    if (::realpath(link.c_str(), resolved))
        identity += std::string(" ") + resolved;
    return identity;
}

#else

std::string systemIdentity(const char*) { return std::string(); }

#endif

} // namespace HidNode
