#pragma once

#include <QCoreApplication>
#include <QString>

// The user guide: each language names its own PDF, and a language whose guide is missing gets
// the Russian one. It is looked for in the working folder first (where the programmer has always
// looked), then beside the executable, then one folder up (the build tree keeps it there), then
// in the installed data folder.
class HelpDocument {
    Q_DECLARE_TR_FUNCTIONS(HelpDocument)

public:
    // The guide's file name in the chosen language, as the help folder holds it.
    static QString ownName();
    // The guide's relative path in the chosen language, as the user is told to look for it.
    static QString ownRelativePath();
    // The guide to open, in the chosen language where there is one; empty when none is found.
    static QString path();
    // Opens the guide with the desktop's PDF viewer. The desktop's opener accepts a document
    // even when no application can show it, so a guide nobody can read counts as not opened.
    static bool open();

private:
    static QString find(const QString& name);
};
