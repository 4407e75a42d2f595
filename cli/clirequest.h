#pragma once

#include <QList>
#include <QString>

#include <optional>

// One invocation of the command line, as parsed from its arguments.
struct CliRequest {
    enum class Command {
        List,
        Info,
        Cars,
        Settings,
        Set,
        Backup,
        Restore,
        Flash,
        History,
        Check,
        Firmware
    };

    Command command = Command::Info;
    bool json = false;
    // Unset: the module must be there already; 0: wait as long as it takes; N: up to N seconds.
    std::optional<int> waitSeconds;
    QString path; // the module to use when more than one is plugged in
    QString file; // backup, restore, flash and check
    bool yes = false; // flash without asking
    bool each = false; // flash every module plugged in, one after the other
    bool latest = false; // flash the library's newest file for the module
    bool resume = false; // flash again the file of the module's cut firmware write
    bool module = false; // firmware: the library files for the module plugged in
    std::optional<quint16> carNumber;
    QString carName;
    QList<int> switchOn; // settings 1..14
    QList<int> switchOff;
};
