#pragma once

#include <QString>
#include <QtGlobal>

// The fixed Russian texts of the controller's message boxes.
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
};
