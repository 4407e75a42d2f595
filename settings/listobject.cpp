/*
 * Holds one list entry's values for QML. Each setter compares the new value with the stored one,
 * and only a real change is stored and announced by that property's own signal. The four list
 * properties are raw pointers handed to the car constructor and shared with other items.
 * replaceList rewrites the shared list in place. orEmpty lets the reads of a settings item, which
 * has no lists, return one static empty list.
 */
#include "listobject.h"

// Number stays 0 and all lists stay null, so list writes on this item do nothing.
ListObject::ListObject(const QString& name, bool checked, QObject* parent)
    : QObject(parent)
    , nameValue(name)
    , checkedValue(checked)
{
}

// Starts unchecked and enabled; the pointers are stored as given, null included.
ListObject::ListObject(const QString& name, quint16 number, QList<QVariant>* status,
    QList<QVariant>* control, QList<QVariant>* statusComment, QList<QVariant>* controlComment,
    QObject* parent)
    : QObject(parent)
    , nameValue(name)
    , numberValue(number)
    , statusList(status)
    , controlList(control)
    , statusCommentList(statusComment)
    , controlCommentList(controlComment)
{
}

// The lists belong to whoever allocated them; only the name goes with the item.
ListObject::~ListObject() = default;

QString ListObject::name() const { return nameValue; }

quint16 ListObject::number() const { return numberValue; }

const QList<QVariant>& ListObject::status() const { return orEmpty(statusList); }

const QList<QVariant>& ListObject::control() const { return orEmpty(controlList); }

const QList<QVariant>& ListObject::statusComment() const { return orEmpty(statusCommentList); }

const QList<QVariant>& ListObject::controlComment() const { return orEmpty(controlCommentList); }

bool ListObject::checked() const { return checkedValue; }

bool ListObject::enabled() const { return enabledValue; }

bool ListObject::enabledSettings() const { return enabledSettingsValue; }

void ListObject::setName(const QString& value)
{
    if (value == nameValue)
        return;
    nameValue = value;
    emit nameChanged();
}

void ListObject::setNumber(quint16 value)
{
    if (value == numberValue)
        return;
    numberValue = value;
    emit numberChanged();
}

void ListObject::setStatus(const QList<QVariant>& value)
{
    // A change through one car rewrites the list every car of its group reads, but only this item
    // emits statusChanged.
    if (replaceList(statusList, value, Comparison::AsInt))
        emit statusChanged();
}

void ListObject::setControl(const QList<QVariant>& value)
{
    if (replaceList(controlList, value, Comparison::AsInt))
        emit controlChanged();
}

void ListObject::setStatusComment(const QList<QVariant>& value)
{
    // Comments are compared as variants, without the integer conversion used for codes.
    if (replaceList(statusCommentList, value, Comparison::AsVariant))
        emit statusCommentChanged();
}

void ListObject::setControlComment(const QList<QVariant>& value)
{
    if (replaceList(controlCommentList, value, Comparison::AsVariant))
        emit controlCommentChanged();
}

void ListObject::setChecked(bool value)
{
    if (value == checkedValue)
        return;
    checkedValue = value;
    emit checkedChanged();
}

void ListObject::setEnabled(bool value)
{
    if (value == enabledValue)
        return;
    enabledValue = value;
    emit enabledChanged();
}

void ListObject::setEnabledSettings(bool value)
{
    if (value == enabledSettingsValue)
        return;
    enabledSettingsValue = value;
    emit enabledSettingsChanged();
}

bool ListObject::replaceList(QList<QVariant>* held, const QList<QVariant>& value, Comparison how)
{
    // With no list held, a write is dropped and reports no change.
    if (!held)
        return false;
    // A size mismatch ends the comparison at once. AsInt converts only the stored value: held
    // {1,0} against {1,1} differs at index 1, so the list is replaced.
    bool equal = held->size() == value.size();
    for (int i = 0; equal && i < value.size(); ++i) {
        // Flags compare as integers, so a text "1" from QML equals the stored int 1.
        const QVariant stored
            = how == Comparison::AsInt ? QVariant(held->at(i).toInt()) : held->at(i);
        equal = stored == value.at(i);
    }
    if (equal)
        return false;
    // The shared list object stays the same; every holder sees the new contents.
    held->clear();
    held->append(value);
    return true;
}

const QList<QVariant>& ListObject::orEmpty(const QList<QVariant>* list)
{
    // The static list lives for the whole program, so the returned reference stays valid.
    static const QList<QVariant> none;
    return list ? *list : none;
}
