#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>

// Every text a JSON document holds, however deep, put through one function: how a name's bytes
// that are no text are shown before a document leaves the program.
class JsonStrings {
public:
    enum class Keys { AsTheyAre, Mapped };

    static QJsonValue mapped(
        const QJsonValue& value, const std::function<QString(const QString&)>& map, Keys keys);
};
