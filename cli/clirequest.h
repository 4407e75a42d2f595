#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One invocation of the command line, as parsed from its arguments.
struct CliRequest {
    enum class Command { List, Info, Cars, Settings, Set, Backup, Restore, Flash, History, Preset,
        Report };

    Command command = Command::Info;
    bool json = false;
    // Unset: the module must be there already; 0: wait as long as it takes; N: up to N seconds.
    std::optional<int> waitSeconds;
    QString path; // the module to use when more than one is plugged in
    QString file; // backup, restore and flash
    bool yes = false; // flash without asking
    bool each = false; // flash every module plugged in, one after the other
    std::optional<quint16> carNumber;
    QString carName;
    QList<int> switchOn; // settings 1..14
    QList<int> switchOff;
    // set and flash: configure with this preset (a name in the data folder, or a file)
    QString preset;
    // preset: the action (list, save, rename, delete, export, import) and its words
    QString presetAction;
    QStringList presetWords;
    bool replace = false; // preset save and import over a preset of the same name
    // report: where to write it (HTML; PDF when the name ends in .pdf and it can be made), the
    // module's serial number to report from the journal, and what the technician fills in
    QString output;
    QString serial;
    QString technician;
    QString workshop;
    QString vehicle;
    QString notes;
};
