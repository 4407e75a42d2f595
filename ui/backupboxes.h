#pragma once

#include <QCoreApplication>
#include <QString>

// The boxes of the restore list: what a backup holds, the question before one is deleted, and
// the dialog that takes a backup file from anywhere.
class BackupBoxes {
    Q_DECLARE_TR_FUNCTIONS(BackupBoxes)

public:
    // A box with the backup's car and each of its settings.
    static void showContents(const QString& path);
    // Asks, then deletes the file; true when it is gone. A failure is said in a box of its own.
    static bool askAndDelete(const QString& path);
    // The dialog opens where the module's backups are, so that another of its files is one
    // step away; an empty path when it was cancelled.
    static QString chooseFile(const QString& identifier, const QString& serial);

private:
    // "Backup of <time>", or the file's name for a file the store does not name.
    static QString title(const QString& path);
};
