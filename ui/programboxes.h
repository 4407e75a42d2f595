#pragma once

#include <QCoreApplication>
#include <QString>

// The boxes of the programmer itself, apart from any module: the question before an exit that
// would lose choices, and the word that the desktop could not open something for the user.
class ProgramBoxes {
    Q_DECLARE_TR_FUNCTIONS(ProgramBoxes)

public:
    // Asks before an exit that would lose choices not yet written; true to leave all the same.
    static bool confirmDiscardChanges();
    // Says that the desktop could not open the guide ("help") or the data folder ("folder"),
    // with its path and what the user can do instead.
    static void tellNotOpened(const QString& what);

private:
    static void tellFolderNotOpened(QString* text, QString* infText);
    static void tellGuideNotOpened(QString* text, QString* infText);
};
