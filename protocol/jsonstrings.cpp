/*
 * Recursively maps every string in a JSON value. Arrays and objects are rebuilt item by item;
 * numbers, booleans and null are returned as they are.
 */
#include "jsonstrings.h"

#include <QJsonArray>
#include <QJsonObject>

QJsonValue JsonStrings::mapped(
    const QJsonValue& value, const std::function<QString(const QString&)>& map, Keys keys)
{
    if (value.isString())
        return map(value.toString());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(mapped(item, map, keys));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object;
    const QJsonObject given = value.toObject();
    // If two keys map to the same text, the value inserted last replaces the earlier one.
    for (auto it = given.begin(); it != given.end(); ++it)
        object.insert(
            keys == Keys::Mapped ? map(it.key()) : it.key(), mapped(it.value(), map, keys));
    return object;
}
