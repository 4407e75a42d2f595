/*
 * Runs the command-line program under test as a child process, in an environment that points the
 * simulated bus, data folder and lock file into a test folder. A run starts the program directly,
 * through /bin/sh when an argument's native bytes are not UTF-8, or on a terminal of its own
 * through script. The terminal runs can also stop the program with a signal once a prompt appears.
 * Each run gathers exit code, crash flag, stdout and stderr into a CliRun; one that fails to start
 * returns the defaults, exitCode -1. The remaining helpers write a firmware file into the folder
 * and read back the journal and backups the runs leave.
 */
#include "clirun.h"

#include "filename.h"
#include "journal.h"
#include "machineid.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

// An argument as a POSIX shell reads it: a name whose bytes are no UTF-8 cannot pass through
// QProcess (it would get U+FFFD), so the shell makes it from its bytes.
QString shellWord(const QString& argument)
{
    // An argument is single-quoted as is only when its native bytes equal its UTF-8 and it holds
    // no single quote, since a quote cannot be escaped inside '...'.
    const QByteArray bytes = FileName::toNative(argument);
    if (bytes == argument.toUtf8() && !argument.contains(QLatin1Char('\'')))
        return QStringLiteral("'%1'").arg(argument);
    QString octal;
    // Every byte becomes a three-digit octal escape for printf: byte 0xFF (255) gives \377, a
    // single quote (0x27) gives \047.
    for (const char byte : bytes)
        octal += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    return QStringLiteral("\"$(printf '%1')\"").arg(octal);
}

QString shellCommand(const QStringList& arguments)
{
    QStringList words { QStringLiteral("exec '%1'").arg(CLI_PROGRAM) };
    for (const QString& argument : arguments)
        words << shellWord(argument);
    return words.join(' ');
}

// The command line's process among the descendants of `parent` (script, its shell).
qint64 programUnder(qint64 parent)
{
    // Linux lists a process's children here as space-separated pids; without /proc the search
    // yields 0.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& word : children.readAll().split(' ')) {
        const qint64 child = word.trimmed().toLongLong();
        if (child <= 0)
            continue;
        // A child counts as the program when its executable link points at the program's canonical
        // path; otherwise the search goes depth-first into that child's own children.
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).symLinkTarget()
            == QFileInfo(CLI_PROGRAM).canonicalFilePath())
            return child;
        if (const qint64 found = programUnder(child))
            return found;
    }
    return 0;
}

// The program on a terminal of its own (util-linux's script), `redirect` added to the command
// as the shell reads it. exec: the program is the terminal's foreground process itself, not a
// shell waiting for it, so that Ctrl+C typed there reaches it alone.
void startOnTerminal(QProcess& process, const QStringList& arguments,
    const QProcessEnvironment& environment, const QString& folder,
    const QString& redirect = QString())
{
    QString command = shellCommand(arguments);
    if (!redirect.isEmpty())
        command += QLatin1Char(' ') + redirect;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    // -q keeps script quiet, -e passes on the command's exit code, -c gives the command, and
    // /dev/null takes the typescript so no log file is kept.
    process.start("script", { "-qec", command, "/dev/null" });
}

} // namespace

QJsonObject CliRun::json() const { return QJsonDocument::fromJson(out).object(); }

QProcessEnvironment CliRun::environment(const QString& scenario, const QString& folder)
{
    // Starts from the caller's environment and overrides only these variables, so runs given the
    // same folder share module state, data and lock.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARSVIND_CLI_SIM", scenario);
    environment.insert("TARSVIND_CLI_SIM_STATE", folder + "/modules");
    environment.insert("TARSVIND_DATA_DIR", folder + "/data");
    environment.insert("TARSVIND_LOCK_FILE", folder + "/module.lock");
    // The texts the tests look for are the Russian ones, whatever the machine's locale.
    environment.insert("TARSVIND_LANG", "ru");
    return environment;
}

CliRun CliRun::onTerminal(const QStringList& arguments, const QString& scenario,
    const QString& folder, const QByteArray& input, const QString& redirect)
{
    QProcess process;
    startOnTerminal(process, arguments, environment(scenario, folder), folder, redirect);
    CliRun run;
    if (!process.waitForStarted())
        return run;
    // Typed, and the terminal kept open until the program ends: script ends the session when
    // its input does.
    process.write(input);
    // 300000 ms is five minutes; after a timeout the process is killed and waited for, so the exit
    // status reads as a crash.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

CliRun CliRun::run(const QStringList& arguments, const QString& scenario, const QString& folder,
    const QByteArray& input, int timeoutMs)
{
    return runIn(arguments, environment(scenario, folder), folder, input, timeoutMs);
}

CliRun CliRun::runIn(const QStringList& arguments, const QProcessEnvironment& environment,
    const QString& folder, const QByteArray& input, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    // Only an argument whose native bytes differ from its UTF-8 sends the run through the shell;
    // otherwise the program is started without one.
    const bool bytes = std::any_of(arguments.begin(), arguments.end(),
        [](const QString& argument) { return FileName::toNative(argument) != argument.toUtf8(); });
    if (bytes)
        process.start("/bin/sh", { "-c", shellCommand(arguments) });
    else
        process.start(CLI_PROGRAM, arguments);
    CliRun run;
    if (!process.waitForStarted())
        return run;
    if (!input.isEmpty())
        process.write(input);
    // Closing stdin lets a program that reads input see its end instead of waiting until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

CliRun CliRun::signalledOnTerminal(const QStringList& arguments, const QString& scenario,
    const QString& folder, const QByteArray& shown, int signal)
{
    QProcess process;
    startOnTerminal(process, arguments, environment(scenario, folder), folder);
    CliRun run;
    if (!process.waitForStarted())
        return run;
    // Polls for up to 30000 ms, adding each read to run.out, so what the terminal showed before
    // the signal is kept and later output is appended after it.
    const bool asked = QTest::qWaitFor(
        [&] {
            run.out += process.readAllStandardOutput();
            return run.out.contains(shown);
        },
        30000);
    // Ctrl+C is byte 0x03 typed into the terminal, which interrupts its foreground process. Other
    // signals go straight to the program's pid found under script. If the prompt never appears or
    // the pid is not found, no signal is sent.
    if (asked && signal == SIGINT)
        process.write("\x03");
    else if (const qint64 program = asked ? programUnder(process.processId()) : 0)
        ::kill(pid_t(program), signal);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    // -1 marks a run whose prompt never appeared, whatever the program returned.
    run.exitCode = asked ? process.exitCode() : -1;
    run.out += process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString CliRun::firmwareFile(const QString& folder, const QString& name, const QByteArray& devID)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(4);
    section.devID = devID;
    section.revisionMinor = 3;
    section.revision = 4501;
    ScenarioBuilder::stampVersion(section);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // The path is returned even if the file could not be written.
    if (file.open(QIODevice::WriteOnly))
        file.write(ScenarioBuilder::firmwareFile({ section }));
    return path;
}

QList<JournalEntry> CliRun::journal(const QString& folder)
{
    // The journal's file name carries this machine's tag, so only entries written on this machine
    // are read.
    return Journal(folder + "/data/journal-" + MachineId::tag() + ".jsonl").read().entries;
}

std::optional<JournalEntry> CliRun::lastOf(const QString& folder, JournalEntry::Operation operation)
{
    // Each match overwrites the last, leaving the latest entry in journal order, or nullopt when
    // none matches.
    std::optional<JournalEntry> found;
    for (const JournalEntry& entry : journal(folder)) {
        if (entry.operation == operation)
            found = entry;
    }
    return found;
}

QStringList CliRun::backups(const QString& folder)
{
    const QString dir = folder + "/data/backups/T-0102-0300-TCT-2026-000000000001";
    QStringList paths;
    // Sorted by file name; a missing folder yields an empty list.
    for (const QString& name : QDir(dir).entryList({ "*.json" }, QDir::Files, QDir::Name))
        paths << dir + '/' + name;
    return paths;
}
