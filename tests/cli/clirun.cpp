#include "clirun.h"

#include <QJsonDocument>
#include <QProcess>

QJsonObject CliRun::json() const { return QJsonDocument::fromJson(out).object(); }

QProcessEnvironment CliRun::environment(const QString& scenario, const QString& folder)
{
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
    QStringList words { QStringLiteral("'%1'").arg(CLI_PROGRAM) };
    for (const QString& argument : arguments)
        words << QStringLiteral("'%1'").arg(argument);
    if (!redirect.isEmpty())
        words << redirect;
    QProcess process;
    process.setProcessEnvironment(environment(scenario, folder));
    process.setWorkingDirectory(folder);
    process.start("script", { "-qec", words.join(' '), "/dev/null" });
    CliRun run;
    if (!process.waitForStarted())
        return run;
    // Typed, and the terminal kept open until the program ends: script ends the session when
    // its input does.
    process.write(input);
    if (!process.waitForFinished(60000)) {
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
    process.start(CLI_PROGRAM, arguments);
    CliRun run;
    if (!process.waitForStarted())
        return run;
    if (!input.isEmpty())
        process.write(input);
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
