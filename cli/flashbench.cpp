/*
 * Flashes one firmware file into each module that arrives on the bus, until an interrupt, and
 * prints one text or compact JSON line per module. run() checks the file and asks for confirmation
 * once. It then polls the bus, skips a module whose identity matches the last one handled, and
 * passes each new module's path to flashOne(). flashOne() opens a connection, identifies the
 * module, refuses a serial already in the shared flashed set, then loads and writes the file while
 * a progress bar runs.
 */
#include "flashbench.h"

#include "firmwarecheck.h"
#include "firmwarefacts.h"
#include "firmwaretexts.h"
#include "interruptwatch.h"
#include "modulebus.h"
#include "modulecommands.h"
#include "moduleconnection.h"
#include "moduleidentity.h"
#include "outcomereport.h"
#include "progressbar.h"
#include "sessiontexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <memory>

FlashBench::FlashBench(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

QJsonObject FlashBench::Line::json() const
{
    // An empty versionAfter or error becomes JSON null; result is "ok" only for Done, while
    // exitCode keeps the number either way.
    return QJsonObject { { "serial", serial }, { "versionBefore", versionBefore },
        { "versionAfter", versionAfter.isEmpty() ? QJsonValue() : QJsonValue(versionAfter) },
        { "result", code == ExitCode::Done ? QStringLiteral("ok") : QStringLiteral("failed") },
        { "exitCode", int(code) }, { "noBackup", noBackup },
        { "error", error.isEmpty() ? QJsonValue() : QJsonValue(error) } };
}

QString FlashBench::Line::text() const
{
    // Empty fields print as "?", so a missing version after gives "1.2 -> ?". Newlines in the
    // error become spaces, which keeps each module on one tab-separated line.
    return QStringLiteral("%1\t%2 -> %3\t%4")
        .arg(serial.isEmpty() ? QStringLiteral("?") : serial,
            versionBefore.isEmpty() ? QStringLiteral("?") : versionBefore,
            versionAfter.isEmpty() ? QStringLiteral("?") : versionAfter,
            code == ExitCode::Done
                ? QCoreApplication::translate("FlashBench", "успешно")
                : QCoreApplication::translate("FlashBench", "ошибка: %1")
                      .arg(QString(error).replace('\n', ' ')));
}

ExitCode FlashBench::run()
{
    // A file refused for its own sake is refused for every module: say so before the first one.
    if (!ModuleCommands::readableFile(request.file))
        return ExitCode::FileRefused;
    // The CRC is checked once here, before any module is waited for.
    if (!FirmwareCheck::crcValid(request.file)) {
        CliOutput::message(
            SessionTexts::badCrcTitle() + QLatin1Char('\n') + SessionTexts::chooseAnotherFile());
        return ExitCode::FileRefused;
    }
    QString question = QCoreApplication::translate(
        "FlashBench", "Записывать прошивку %1 в каждый подключаемый модуль?")
                           .arg(QFileInfo(request.file).fileName());
    // The erase takes every module's car database: said once, for the whole run.
    if (!FirmwareFacts::of(request.file).carDatabase()) {
        const QString warning = FirmwareTexts::noCarDatabaseTitle() + QLatin1Char('\n')
            + FirmwareTexts::noCarDatabaseExplanation(QFileInfo(request.file).fileName());
        // With --yes the question may not be shown, so the warning is printed on its own; it is
        // also put in front of the question.
        if (request.yes)
            CliOutput::message(warning);
        question = warning + QLatin1Char('\n') + question;
    }
    if (!ModuleCommands::confirmed(request.yes, question)) {
        CliOutput::message(QCoreApplication::translate("FlashBench", "Прошивка не записана."));
        return ExitCode::Usage;
    }
    CliOutput::message(QCoreApplication::translate(
        "FlashBench", "Подключайте модули по одному; закончить: Ctrl+C."));

    // Holds the most recent failing code, so a later success does not clear an earlier failure.
    ExitCode worst = ExitCode::Done;
    std::optional<std::string> handled;
    bool crowdTold = false;
    while (!InterruptWatch::interrupted()) {
        const ModuleBus::Choice choice
            = ModuleBus::choose(QString(), 0, InterruptWatch::interrupted);
        const std::optional<std::string> identity = ModuleIdentity::current();
        // A module whose identity equals the last handled one is skipped, so a module left plugged
        // in is flashed once. No chosen module, or no identity, also means waiting for the next
        // poll.
        if (!choice.module || !identity || identity == handled) {
            // A choice error while modules are present is printed once, not on every poll, until a
            // module is taken again.
            if (!choice.module && !crowdTold && !ModuleBus::modules().isEmpty()) {
                CliOutput::message(choice.error);
                crowdTold = true;
            }
            QThread::msleep(ModuleBus::PollMs);
            continue;
        }
        crowdTold = false;
        handled = identity;
        const Line line = flashOne(choice.module->path);
        // Usage comes only from the flashed-set refusal in flashOne, which has already printed its
        // message, so no line is written.
        if (line.code == ExitCode::Usage)
            continue; // flashed before in this run
        if (line.code == ExitCode::Interrupted)
            break; // stopped before its write: nothing to report of it
        if (line.code != ExitCode::Done)
            worst = line.code;
        output.line(output.json()
                ? QString::fromUtf8(QJsonDocument(line.json()).toJson(QJsonDocument::Compact))
                : line.text());
    }
    return worst;
}

FlashBench::Line FlashBench::flashOne(const QByteArray& path)
{
    Line line;
    std::unique_ptr<ProgressBar> progress;
    ModuleOperations::Hooks hooks;
    // progress stays null until the write begins, so percentages reported before then are dropped.
    hooks.progress = [&progress](quint8, qint32 percent) {
        if (progress)
            progress->update(int(percent));
    };
    // The run was confirmed for every module; one that has no page to keep is said aloud.
    hooks.withoutBackup = [](const QString& text, const QString& infText) {
        CliOutput::message(text + QLatin1Char('\n') + infText.section('\n', 0, 0));
        return true;
    };
    // A missing car database was confirmed once in run(), so each module accepts it without
    // asking.
    hooks.withoutCarDatabase = [](const QString&, const QString&) { return true; };
    // A stop before this module's write leaves it as it is; one during the write lets it end.
    hooks.cancelled = InterruptWatch::interrupted;
    ModuleConnection connection;
    line.code = connection.open(path, hooks);
    // A failed open keeps open()'s exit code and leaves the serial and versions empty.
    if (line.code != ExitCode::Done) {
        line.error = QCoreApplication::translate("FlashBench", "модуль не открыт");
        return line;
    }
    ModuleOperations& operations = connection.operations();
    const ModuleState& state = connection.state();
    const auto failed = [&line](const OperationOutcome& outcome) {
        line.code = OutcomeReport::exitCode(outcome);
        line.error = outcome.errorLine();
        return line;
    };
    const OperationOutcome identified = operations.info();
    if (!identified.ok())
        return failed(identified);
    line.serial = state.serial;
    line.versionBefore = state.firmwareVersion;
    // Checked after info() because the serial is only known then; a module that comes back with a
    // new identity after restarting is caught here.
    if (flashed.contains(state.serial)) {
        CliOutput::message(QCoreApplication::translate(
            "FlashBench", "Модуль %1 уже прошит в этом сеансе: отключите его.")
                               .arg(state.serial));
        line.code = ExitCode::Usage;
        return line;
    }
    const OperationOutcome loaded = operations.loadFirmware(request.file);
    if (!loaded.ok())
        return failed(loaded);
    progress = std::make_unique<ProgressBar>(
        QCoreApplication::translate("FlashBench", "Запись прошивки %1").arg(state.serial));
    const OperationOutcome written = operations.writeFirmware(request.file);
    // Reset right after the write so the bar ends before any message or line is printed.
    progress.reset();
    line.noBackup = written.noBackup;
    line.versionAfter = written.versionAfter;
    // A verify failure means the module was written though its version differs, so its serial goes
    // into flashed and it is not flashed again. Other failures are not recorded, so the module can
    // be tried on a later arrival.
    if (!written.ok() && written.failure != OperationOutcome::Failure::Verify)
        return failed(written);
    flashed.insert(line.serial);
    if (!written.ok())
        return failed(written);
    // A write reported as ok with no version read back still counts as flashed, but the line fails
    // with ModuleFailed.
    if (written.versionAfter.isEmpty()) {
        line.code = ExitCode::ModuleFailed;
        line.error = QCoreApplication::translate(
            "FlashBench", "модуль не ответил после записи: версия не проверена");
    }
    return line;
}
