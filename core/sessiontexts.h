#pragma once

#include <QString>
#include <QtGlobal>

// The texts of the controller's message boxes, in the chosen language.
class SessionTexts {
public:
    static QString cmdName(quint8 cmd);
    static QString errorName(qint32 error);
    // "<command> :\n<error>", the informative text of every failure box.
    static QString failure(quint8 cmd, qint32 error);

    static QString errorTitle();
    // Added under the open-failure text when the module's node refuses this user.
    static QString accessHint(); // "Ошибка!"
    static QString conflictTitle();
    static QString conflictText();
    static QString badCrcTitle();
    static QString otherDeviceTitle();
    static QString chooseAnotherFile();
    static QString chooseCar();

    // Another program (the command line) holds the module.
    static QString busyTitle();
    static QString busyText();
    // A backup file that cannot be taken; the reader's reason goes under it.
    static QString backupRefusedTitle();
    // A page the module gave could not be kept as a backup: the module is not written.
    static QString backupNotKeptText(const QString& reason);
    // A backup whose car the module's database does not know.
    static QString unknownCarTitle();
    static QString unknownCarText(quint16 number);
    // The module's page, onto which a backup goes, could not be read or is damaged.
    static QString noPageTitle();
    static QString noPageText();
    // After a firmware write that changed the car or the settings.
    static QString offerRestoreTitle();
    static QString offerRestoreText(const QString& backupTime);
};
