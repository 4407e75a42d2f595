#pragma once

#include <QString>

// The data folder as the About panel shows and opens it.
class DataFolderLink {
public:
    // The folder's path, the home folder shortened to "~".
    static QString shownPath();
    // Opens the folder in the desktop's file manager, making it first when missing.
    static bool open();
};
