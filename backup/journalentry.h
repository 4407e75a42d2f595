#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One line of the journal: one operation on one module, what it found and what it left.
// Fields that an operation does not touch stay empty (a string), unset (an optional) or empty
// (a list) and are written as null.
struct JournalEntry {
    enum class Operation { Info, SettingsRead, SettingsSave, Restore, FirmwareWrite };
    struct Car {
        quint16 number = 0;
        QString name;
        bool operator==(const Car& other) const
        {
            return number == other.number && name == other.name;
        }
    };

    QDateTime time;
    Operation operation = Operation::Info;
    QString identifier;
    QString serial;
    QString firmwareBefore;
    QString firmwareAfter;
    QString firmwareFile; // the file's name, without its folder
    std::optional<quint32> firmwareCrc;
    std::optional<Car> carBefore;
    std::optional<Car> carAfter;
    QList<bool> settingsBefore; // the fourteen settings, or empty when unknown
    QList<bool> settingsAfter;
    bool succeeded = false;
    QStringList errors; // the texts of the boxes the user was shown
    QString backupPath; // the backup taken before the operation, if any
    bool noBackup = false; // a backup was due but the module could not give its page

    // One line of compact JSON, without the line break.
    QByteArray toJson() const;
    // Empty when the line is not a whole, well-formed entry.
    static std::optional<JournalEntry> fromJson(const QByteArray& line);

    static QString operationName(Operation operation);
};
