#pragma once

#include <QString>

// Which applications the desktop has registered for a kind of file. The desktop's opener
// (xdg-open) reports success even when nothing can show the file, so the programmer asks first.
class DesktopAssociations {
public:
    // Whether some installed application is registered for `mimeType`: named in a mimeapps.list
    // (default or added, and not removed there), or declaring the type in its desktop entry.
    // On a platform without desktop entries, the desktop is trusted to have one.
    static bool hasHandlerFor(const QString& mimeType);
};
