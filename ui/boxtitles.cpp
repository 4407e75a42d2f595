/*
 * Returns each box title through QCoreApplication::translate under the "BoxTitles" context, so the
 * translator installed at the time of the call decides the language. forIcon() picks one of them
 * from a box's icon.
 */
#include "boxtitles.h"

#include <QCoreApplication>

QString BoxTitles::question() { return QCoreApplication::translate("BoxTitles", "Подтверждение"); }

QString BoxTitles::warning() { return QCoreApplication::translate("BoxTitles", "Внимание!"); }

QString BoxTitles::error() { return QCoreApplication::translate("BoxTitles", "Ошибка!"); }

QString BoxTitles::message() { return QCoreApplication::translate("BoxTitles", "Сообщение"); }

QString BoxTitles::forIcon(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Question:
        return question();
    case QMessageBox::Warning:
        return warning();
    case QMessageBox::Critical:
        return error();
    // Information, NoIcon and any other icon get the plain message title.
    default:
        return message();
    }
}
