#pragma once

#include <QString>

// Which machine writes into the data folder, so that several benches can share one folder (a
// network share, or one a file-sync tool keeps in step) without writing the same file: each
// appends to a journal of its own and names its backups with its tag.
class MachineId {
public:
    // $TARSVIND_MACHINE_ID when set (cloned systems share /etc/machine-id), else
    // /etc/machine-id, else an id made once and kept in the user's configuration folder. Never
    // the host name alone: two benches are often named alike.
    static QString id();
    // The first eight hex digits of the id's hash: short enough for a file name, and two
    // machines of one workshop sharing it is a one-in-four-billion chance.
    static QString tag();
    // Takes precedence over all of the above, for simulated builds that play several machines
    // on one; called before the id is first asked for.
    static void setId(const QString& id);
};
