#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The status and control functions a car of the database can have, as the screens' table and the
// command line name them. A car's record lists its functions by code; the codes below are the
// ones this program knows, in the table's column order, and a name belongs to the code at the
// same position.
class CarFunctions {
public:
    enum class Kind { Status, Control };
    // Translated for the user to read, or the Russian source names, which documents meant for
    // programs (the command line's JSON) carry in every language.
    enum class Naming { Translated, Source };

    static const QList<quint8>& codes(Kind kind);
    static QStringList names(Kind kind, Naming naming = Naming::Translated);
    // The name of a code in a car's list; empty for a code this program does not know.
    static QString name(Kind kind, quint8 code, Naming naming = Naming::Translated);
};
