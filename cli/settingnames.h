#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The fourteen settings as a user names them on the command line: by number (1..14), or by name
// in either language, whichever the program speaks now ("Двери", "doors", "функция комфорт"):
// the name as it is, its case, spaces and quotes aside, never a name with anything added.
class SettingNames {
public:
    // 1..14, or nothing when the text names no setting.
    static std::optional<int> number(const QString& text);
    // The English names, whatever language is installed.
    static QStringList english();

private:
    static QString folded(const QString& name);
};
