#pragma once

#include <QString>
#include <QStringList>

// Where this bench's configuration lives: the program's folder in each of the system's
// configuration folders (XDG_CONFIG_DIRS, /etc/xdg by default) and in the user's
// (XDG_CONFIG_HOME, ~/.config). Everything a bench trusts is read from these and nowhere else.
struct ConfigurationFolders {
    QStringList system;
    QString user;

    static ConfigurationFolders find();
};
