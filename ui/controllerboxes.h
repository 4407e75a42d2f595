#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

// The boxes and the dialog the session controller asks for: it may not open them on its own
// thread, so the bridge opens them on the GUI thread while the controller waits for the answer.
class ControllerBoxes {
    Q_DECLARE_TR_FUNCTIONS(ControllerBoxes)

public:
    // The controller's kinds of box, as it numbers them.
    enum Kind : quint8 { Note = 0, Warning = 1, Error = 2, Question = 3 };

    // A box of the kind, titled as its kind; returns the button pressed (QMessageBox::Ok or
    // QMessageBox::Cancel for a question).
    static int message(quint8 kind, const QString& text, const QString& infText);
    // The firmware file dialog. It opens where the last file was chosen, as a technician keeps
    // his files in folders of his own, and remembers the folder of the file chosen; an empty
    // path when it was cancelled.
    static QString chooseFirmwareFile();
    // What a question's OK does, as its button says it ("Записать", "Восстановить"); empty for a
    // question whose OK is no write.
    static QString answerVerb(const QString& text);

private:
    static QMessageBox::Icon iconOf(quint8 kind);
};
