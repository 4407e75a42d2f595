#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "linefailures.h"
#include "linejob.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// flash --each: a bench with one socket, where the operator plugs in the modules of a box one
// after another. Every module plugged in is flashed, one line each, until the operator
// interrupts (Ctrl+C), and the run ends with a summary. A module already written in this run is
// not written again when it comes back (a module restarting after its write looks like a new
// one on the bus); one whose write failed is tried again when it is plugged in again. Several
// on the bus at once (at the start, or a hub on the bench) are written one after another.
class FlashEach {
public:
    FlashEach(const CliRequest& request, const CliOutput& output);
    ExitCode run();

private:
    static QString sameAsTaken(const QString& plugIn, const QSet<QString>& taken);
    void take(const LineJob::Result& result);
    ExitCode summary();

    const CliRequest& request;
    const CliOutput& output;
    QList<QString> written; // serial numbers, in the order they were written
    QList<LineJob::Result> failed; // the last failure of each module not written since
    LineFailures failures;
    QHash<QString, int> attempts; // by module: how many times it was written in this run
};
