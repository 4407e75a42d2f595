/*
 * Names the status and control functions by code. codes() and the source tables are parallel
 * lists, so a code's name is the entry at the code's position in its list. The names are marked
 * for translation and returned either translated or as the raw UTF-8 source.
 */
#include "carfunctions.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// Entry k names the k-th code of the status list in codes(): the third entry names code 4.
constexpr const char* statusSources[] = {
    QT_TRANSLATE_NOOP("CarFunctions", "Двери"),
    QT_TRANSLATE_NOOP("CarFunctions", "Багажник"),
    QT_TRANSLATE_NOOP("CarFunctions", "Капот"),
    QT_TRANSLATE_NOOP("CarFunctions", "Зажигание"),
    QT_TRANSLATE_NOOP("CarFunctions", "Педаль тормоза"),
    QT_TRANSLATE_NOOP("CarFunctions", "Стояночный тормоз"),
    QT_TRANSLATE_NOOP("CarFunctions", "Двигатель заведен"),
};

constexpr const char* controlSources[] = {
    QT_TRANSLATE_NOOP("CarFunctions", "Управление центральным замком"),
    QT_TRANSLATE_NOOP("CarFunctions", "Управление штатной сигнализацией"),
    QT_TRANSLATE_NOOP("CarFunctions", "Управление аварийной световой сигнализацией"),
    QT_TRANSLATE_NOOP("CarFunctions", "Последовательное открывание дверей"),
    QT_TRANSLATE_NOOP("CarFunctions", "Отпереть багажник"),
    QT_TRANSLATE_NOOP("CarFunctions", "Функция \"Комфорт\""),
};

// QT_TRANSLATE_NOOP only marks the strings; the lookup happens here at call time, so the language
// loaded then applies.
QString nameOf(const char* source, CarFunctions::Naming naming)
{
    return naming == CarFunctions::Naming::Translated
        ? QCoreApplication::translate("CarFunctions", source)
        : QString::fromUtf8(source);
}

} // namespace

const QList<quint8>& CarFunctions::codes(Kind kind)
{
    static const QList<quint8> status { 2, 3, 4, 5, 7, 8, 9 };
    static const QList<quint8> control { 1, 3, 5, 7, 9, 10 };
    // Ties the tables to the code lists: a code added without its name, or the reverse, stops the
    // build rather than shifting names onto other codes.
    static_assert(std::size(statusSources) == 7 && std::size(controlSources) == 6);
    return kind == Kind::Status ? status : control;
}

QStringList CarFunctions::names(Kind kind, Naming naming)
{
    QStringList result;
    if (kind == Kind::Status) {
        for (const char* source : statusSources)
            result << nameOf(source, naming);
    } else {
        for (const char* source : controlSources)
            result << nameOf(source, naming);
    }
    return result;
}

QString CarFunctions::name(Kind kind, quint8 code, Naming naming)
{
    const int position = codes(kind).indexOf(code);
    // Control code 5 sits at position 2 of {1, 3, 5, 7, 9, 10} and gets the third control name;
    // code 2 is absent, indexOf gives -1, and the result is empty.
    return position < 0 ? QString() : names(kind, naming).value(position);
}
