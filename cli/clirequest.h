#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One invocation of the command line, as parsed from its arguments.
struct CliRequest {
    // The command by its name, as its row of the command table has it.
    QString command;
    bool json = false;
    bool quiet = false; // nothing on stderr but failures
    bool progress = false; // progress lines on stderr where it is no terminal
    // Unset or 0: the module must be there already; ModuleBus::Forever: wait as long as it
    // takes; N: up to N seconds.
    std::optional<int> waitSeconds;
    QString path; // the module to use when more than one is plugged in
    // The same, by its serial number; report reads this module's entries in the journal.
    QString serial;
    QString file; // backup, restore, flash and check
    bool yes = false; // write without asking (flash, restore, set, backup over a file)
    bool each = false; // flash every module plugged in, one after the other
    // flash: every module on the bus at once; history: the reads too.
    bool all = false;
    bool latest = false; // flash the library's newest file for the module
    bool allowOlder = false; // flash: a file older than the module's firmware may be written
    bool force = false; // flash: also the very version the module runs
    bool resume = false; // flash again the file of the module's cut firmware write
    bool module = false; // firmware: the library files for the module plugged in
    bool update = false; // firmware update: read the firmware feed now
    std::optional<quint16> carNumber;
    QString carName;
    QList<int> switchOn; // settings 1..14
    QList<int> switchOff;
    // Whether the car or a setting is named to be changed (--car, --car-name, --on, --off).
    bool changesNamed() const
    {
        return carNumber || !carName.isEmpty() || !switchOn.isEmpty() || !switchOff.isEmpty();
    }
    std::optional<int> last; // history: only the last N entries
    QDateTime since; // history: only entries from then on (invalid: all)
    // set and flash: configure with this preset (a name in the data folder, or a file)
    QString preset;
    // preset: the action (list, save, rename, delete, export, import) and its words
    QString presetAction;
    QStringList presetWords;
    // history and report: from the central record of every station, not this folder's journal
    bool record = false;
    QString recordAction; // record: status, sync or report
    // record report: the period (`to` not included) and one station or, empty, every one
    QDateTime from;
    QDateTime to;
    QString station;
    bool replace = false; // preset save and import over a preset of the same name
    // report: where to write it (HTML) and what the technician fills in
    QString output;
    QString technician;
    QString workshop;
    QString vehicle;
    QString notes;
};
