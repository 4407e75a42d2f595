#pragma once

#include "journalentry.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QtGlobal>

// The texts of the controller's message boxes, in the chosen language.
class SessionTexts {
public:
    static QString cmdName(quint8 cmd);
    static QString errorName(qint32 error);
    // "<command> :\n<error>", the informative text of every failure box.
    static QString failure(quint8 cmd, qint32 error);

    // A moment as the boxes and lists show it, local time, in the language's own way.
    static QString timeText(const QDateTime& time);
    // What another program changed on the module's page: a heading, then the car and each
    // setting that differ, as they were read and as they are now, one a line; empty when either
    // page is not intact or nothing the panel shows differs.
    static QString pageChangesText(
        const QByteArray& was, const QByteArray& now, const QHash<quint16, QString>& carNames);
    // How much of a backup's file backupText() names after its time.
    enum class BackupFile { None, Name, Path };
    // A backup named for people: the local time it was made, as the backups list shows it, then
    // its file's name or path (a UTC stamp, marked as the file's). A file not named as the
    // backups are is named by its file alone.
    static QString backupText(const QString& path, BackupFile file = BackupFile::Name);

    static QString errorTitle();
    // Added under the open-failure text when the module's node refuses this user.
    static QString accessHint(); // "Ошибка!"
    static QString conflictTitle();
    static QString conflictText();
    static QString badCrcTitle();
    static QString otherDeviceTitle();
    static QString chooseAnotherFile();
    // Which device a refused firmware file is for, and which the module is.
    static QString otherDeviceText(const QString& fileDevice, const QString& moduleDevice);
    static QString chooseCar();

    // Another program (the command line) holds the module.
    static QString busyTitle();
    static QString busyText();
    // The module's lock cannot be taken at all (not merely held by another program): nothing is
    // done with the module without it.
    static QString lockRefusedText(const QString& path, const QString& reason);
    // A backup file that cannot be taken; the reader's reason goes under it.
    static QString backupRefusedTitle();
    // A page the module gave could not be kept as a backup: the module is not written.
    // `fileSystemRefused`: the file system said no (read-only, an operation it does not allow),
    // which room on the disk would not change.
    static QString backupNotKeptText(const QString& reason, bool fileSystemRefused = false);
    static QString journalNotKeptText(const QString& reason);
    // A backup whose car the module's database does not know.
    static QString unknownCarTitle();
    static QString unknownCarText(quint16 number);
    // The module's page, onto which a backup goes, could not be read or is damaged.
    static QString noPageTitle();
    static QString noPageText();
    // A write about to go on with no backup of the page, and why there is none.
    static QString noBackupTitle();
    static QString noBackupText(const QString& reason);
    static QString noBackupRefused(); // the module cannot give its page: it refuses the area
    static QString noBackupDamaged(); // the page it gave is erased or damaged
    // A stop asked for (Ctrl+C) before anything was written.
    static QString writeCancelled();
    // The page in the module is not the one the settings panel was built from.
    static QString pageChangedTitle();
    static QString pageChangedText();
    // A write to this module that started earlier and never ended (a crash, a pulled cable).
    static QString interruptedTitle();
    static QString interruptedText(
        const QString& operation, const QString& time, const QString& file, const QString& backup);
    static QString operationText(JournalEntry::Operation operation);
    // After a firmware write that changed the car or the settings.
    static QString offerRestoreTitle();
    static QString offerRestoreText(const QString& backupTime);
};
