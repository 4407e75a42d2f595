#pragma once

#include <QString>

// Where the programmer and its command line keep what they write of modules: the backups and the
// journal. Both programs must agree on it whatever their executables are called, so it is fixed
// here rather than taken from the application's name; the demo and the tests point it elsewhere.
class DataFolder {
public:
    // $TARSVIND_DATA_DIR when set, else the user's data folder for "tarsvind-programmer"
    // (~/.local/share/tarsvind-programmer).
    static QString path();
    // Takes precedence over the environment; an empty path goes back to the default.
    static void setPath(const QString& path);
};
