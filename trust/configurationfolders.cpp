/*
 * Lists the program's subfolder in each system configuration folder, leaving out the user's own
 * folder, which becomes the separate user path.
 */
#include "configurationfolders.h"

#include <QStandardPaths>

ConfigurationFolders ConfigurationFolders::find()
{
    const QString application = QStringLiteral("/tarsvind-programmer");
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    system.removeAll(user);
    ConfigurationFolders folders;
    for (const QString& folder : std::as_const(system))
        folders.system << folder + application;
    folders.user = user + application;
    return folders;
}
