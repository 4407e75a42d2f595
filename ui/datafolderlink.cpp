/*
 * Shows the data folder's path with the home folder shortened, and opens the folder in the file
 * manager.
 */
#include "datafolderlink.h"

#include "datafolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

QString DataFolderLink::shownPath()
{
    const QString folder = QDir::cleanPath(DataFolder::path());
    const QString home = QDir::cleanPath(QDir::homePath());
    // Comparing against home plus '/' keeps /home/u2 from being shortened under /home/u, and
    // /home/u/.local/x shows as ~/.local/x.
    if (home != QStringLiteral("/")
        && (folder == home || folder.startsWith(home + QLatin1Char('/'))))
        return QDir::toNativeSeparators(QStringLiteral("~") + folder.mid(home.size()));
    return QDir::toNativeSeparators(folder);
}

bool DataFolderLink::open()
{
    const QString folder = DataFolder::path();
    return QDir().mkpath(folder) && QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
