#pragma once

#include <QList>
#include <QString>

#include <optional>

// One invocation of the command line, as parsed from its arguments.
struct CliRequest {
    enum class Command { List, Info, Cars, Settings, Set, Backup, Restore, Flash, History };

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
};
