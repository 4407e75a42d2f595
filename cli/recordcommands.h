#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "journalentry.h"

#include <QHash>
#include <QList>

#include <QString>

#include <optional>

// The central record from the command line: `record status` (the connection, the lines still
// to send, the last sending), `record sync` (send now and wait), and the history and the
// customer's report read from the record of every station (`--record`).
class RecordCommands {
public:
    RecordCommands(const CliRequest& request, const CliOutput& output);
    ExitCode run();
    ExitCode history();
    ExitCode report();

private:
    ExitCode status();
    ExitCode sync();
    // The connection set, or a failure said and its status: none set, or no driver.
    bool usable(QString* url, ExitCode* code) const;
    struct Lines {
        QString url;
        QList<JournalEntry> entries;
        QHash<QString, QString> stations; // by line id
        int skipped = 0; // lines that are not whole entries
    };
    std::optional<Lines> readRecord(ExitCode* code) const;

    const CliRequest& request;
    const CliOutput& output;
};
