#pragma once

#include "cardata.h"

#include <QList>
#include <QVariant>

class CarEntries;
class ListModel;

// Turns the car groups that the settings read delivers into rows of the car list.
class CarListBuilder {
public:
    CarListBuilder(const QList<quint8>& statusCodes, const QList<quint8>& controlCodes);

    // One flag per known code: 1 when the group has it, else 0; and the comment found at the same
    // position of the comment list, or "" when there is none.
    QList<QVariant> statusFlags(const CarData& record) const;
    QList<QVariant> controlFlags(const CarData& record) const;
    QList<QVariant> statusComments(const CarData& record) const;
    QList<QVariant> controlComments(const CarData& record) const;

    // GUI thread: appends one row per car of the record (up to its first number 0), owned by
    // `entries`. A name or number that is already in the model is extended to "name (N number)"
    // on both sides.
    void appendCars(const CarData& record, ListModel* model, CarEntries* entries) const;

    static QString extendedName(const QString& name, quint16 number);

private:
    static QList<QVariant> flags(const QList<quint8>& known, const QList<quint8>& present);
    static QList<QVariant> comments(
        const QList<quint8>& known, const QList<quint8>& present, const QList<QString>& texts);
    static void extendDuplicates(QString& name, quint16 number, ListModel* model);

    QList<quint8> statusCodes;
    QList<quint8> controlCodes;
};
