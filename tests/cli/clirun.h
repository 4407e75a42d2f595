#pragma once

#include "journalentry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// One run of the command line's simulated build as a process: its exit status, its two output
// streams, and stdout read as the JSON document --json promises.
struct CliRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;

    QJsonObject json() const;
    // stdout as --json promises it for a failure: one object, {"error": {exit, kind, message}}.
    QJsonObject error() const { return json().value("error").toObject(); }
    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }

    // Runs with the simulated bus described by `scenario` (see TARSVIND_CLI_SIM), the data folder
    // and the module state in `folder`, and the lock file in it too.
    static CliRun run(const QStringList& arguments, const QString& scenario, const QString& folder,
        const QByteArray& input = {}, int timeoutMs = 300000);
    // The same on a terminal of its own (util-linux's script), `input` typed into it; stdout
    // then holds everything the terminal showed.
    // `redirect` is added to the command as the shell reads it ("2>err.log").
    static CliRun onTerminal(const QStringList& arguments, const QString& scenario,
        const QString& folder, const QByteArray& input, const QString& redirect = QString());
    // The same on a terminal, stopped by `signal` once the terminal shows `shown` (a question):
    // Ctrl+C is typed on the terminal as a user would, any other signal is sent to the program.
    static CliRun signalledOnTerminal(const QStringList& arguments, const QString& scenario,
        const QString& folder, const QByteArray& shown, int signal);
    // The same in `environment` as it is.
    static CliRun runIn(const QStringList& arguments, const QProcessEnvironment& environment,
        const QString& folder, const QByteArray& input = {}, int timeoutMs = 300000);
    // The run's environment: the simulated bus, the folders, and the Russian texts.
    static QProcessEnvironment environment(const QString& scenario, const QString& folder);

    // What the runs in `folder` leave and take. A firmware file `name` for device `devID`,
    // version 4.3 build 4501: its path.
    static QString firmwareFile(const QString& folder, const QString& name,
        const QByteArray& devID = QByteArray("T\x01\x02\x03", 4));
    // This machine's journal in the data folder, and the last entry of an operation in it.
    static QList<JournalEntry> journal(const QString& folder);
    static std::optional<JournalEntry> lastOf(
        const QString& folder, JournalEntry::Operation operation);
    // The backups of the simulated module, oldest first.
    static QStringList backups(const QString& folder);
};
