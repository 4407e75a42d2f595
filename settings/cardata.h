#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One car group of the module's car database. Created by the settings read on the worker
// thread and handed, with ownership, to the session controller.
//
// Names and comments are decoded from the module's bytes as UTF-8 when the record is parsed, so
// every character (Cyrillic "И" is D0 98 in UTF-8) reaches the receiver intact.
struct CarData {
    static constexpr int maxCars = 512;

    quint16 numbers[maxCars] = {}; // read up to the first 0
    QString names[maxCars];
    QList<quint8> status;
    QList<quint8> control;
    QList<QString> statusComment;
    QList<QString> controlComment;
};

Q_DECLARE_METATYPE(CarData)
Q_DECLARE_METATYPE(CarData*)

// Makes CarData (and pointers to it) usable in queued connections.
void registerCarDataMetaType();
