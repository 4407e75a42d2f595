#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// A named choice of a car and the fourteen settings, made once and put onto many modules. It
// carries no page: it is applied onto whatever page the module holds, as a restore is.
struct Preset {
    QString name;
    QDateTime time; // when it was saved
    QString identifier; // the device it was taken from; for people, never checked
    quint16 carNumber = 0;
    QString carName; // as the database it was taken from named the car
    QList<bool> settings; // the fourteen, in the page's order

    // How many of the fourteen are on.
    int settingsOn() const;
    // The car's number, then its name when it has one ("101 Лада Веста", "101").
    QString carText() const;
};
