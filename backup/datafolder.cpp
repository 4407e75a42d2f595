#include "datafolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString& overridden()
{
    static QString path;
    return path;
}

} // namespace

QString DataFolder::path()
{
    if (!overridden().isEmpty())
        return overridden();
    const QString fromEnvironment = qEnvironmentVariable("TARSVIND_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    // GenericDataLocation, not AppDataLocation: the latter follows the executable's name and
    // organisation, which differ between the programmer, the demo and the command line.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/tarsvind-programmer");
}

void DataFolder::setPath(const QString& path) { overridden() = path; }
