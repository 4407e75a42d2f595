#pragma once

#include <QMessageBox>
#include <QString>

// The titles of the bridge's boxes, one word per kind in each language: a question the user
// answers is titled as a question, a warning as a warning, an error as an error.
class BoxTitles {
public:
    static QString question(); // "Подтверждение"
    static QString warning(); // "Внимание!"
    static QString error(); // "Ошибка!"
    static QString message(); // "Сообщение"
    // The title that goes with a box's icon.
    static QString forIcon(QMessageBox::Icon icon);
};
