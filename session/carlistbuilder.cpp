/*
 * Turns a settings-read car group into rows of the car list. The status and control code lists
 * given at construction fix the order of each group's flag and comment lists. The four lists are
 * built once per group, kept by CarEntries, and shared by every ListObject of that group. Names
 * clashing with rows already in the model are extended on both sides.
 */
#include "carlistbuilder.h"

#include "carentries.h"
#include "listmodel.h"
#include "listobject.h"

CarListBuilder::CarListBuilder(const QList<quint8>& statusCodes, const QList<quint8>& controlCodes)
    : statusCodes(statusCodes)
    , controlCodes(controlCodes)
{
}

QList<QVariant> CarListBuilder::statusFlags(const CarData& record) const
{
    return flags(statusCodes, record.status);
}

QList<QVariant> CarListBuilder::controlFlags(const CarData& record) const
{
    return flags(controlCodes, record.control);
}

QList<QVariant> CarListBuilder::statusComments(const CarData& record) const
{
    return comments(statusCodes, record.status, record.statusComment);
}

QList<QVariant> CarListBuilder::controlComments(const CarData& record) const
{
    return comments(controlCodes, record.control, record.controlComment);
}

void CarListBuilder::appendCars(const CarData& record, ListModel* model, CarEntries* entries) const
{
    // All cars of one group share the group's four lists.
    QList<QVariant>* status = entries->keep(statusFlags(record));
    QList<QVariant>* control = entries->keep(controlFlags(record));
    QList<QVariant>* statusComment = entries->keep(statusComments(record));
    QList<QVariant>* controlComment = entries->keep(controlComments(record));
    // Cars end at maxCars or at the first number 0, so numbers 12, 7, 0 give two rows.
    for (int i = 0; i < CarData::maxCars && record.numbers[i] != 0; ++i) {
        QString name = record.names[i];
        extendDuplicates(name, record.numbers[i], model);
        model->addItem(new ListObject(
            name, record.numbers[i], status, control, statusComment, controlComment, entries));
    }
}

QString CarListBuilder::extendedName(const QString& name, quint16 number)
{
    // One pass, so a "%2" in the name is not taken for the number's placeholder.
    return QStringLiteral("%1 (N %2)").arg(name, QString::number(number));
}

QList<QVariant> CarListBuilder::flags(const QList<quint8>& known, const QList<quint8>& present)
{
    QList<QVariant> result;
    // Known codes {3, 5, 9} with present {9, 3} give 1, 0, 1, in the known order.
    for (quint8 code : known)
        result.append(present.contains(code) ? 1 : 0);
    return result;
}

QList<QVariant> CarListBuilder::comments(
    const QList<quint8>& known, const QList<quint8>& present, const QList<QString>& texts)
{
    QList<QVariant> result;
    for (quint8 code : known) {
        // Comments run parallel to the present codes, so the index found there picks the text;
        // value() gives an empty string when the comment list is shorter.
        const qsizetype at = present.indexOf(code);
        result.append(at >= 0 ? texts.value(at) : QString());
    }
    return result;
}

void CarListBuilder::extendDuplicates(QString& name, quint16 number, ListModel* model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        ListObject* existing = model->getItem(row);
        // A row clashes on the same name or the same number.
        if (existing->name() != name && existing->number() != number)
            continue;
        // Later rows are compared with the name as extended here.
        name = extendedName(name, number);
        // Existing "Bus" 12 and new "Bus" 7 become "Bus (N 12)" and "Bus (N 7)".
        existing->setName(extendedName(existing->name(), existing->number()));
    }
}
