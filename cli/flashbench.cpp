#include "flashbench.h"

#include "firmwarecheck.h"
#include "interruptwatch.h"
#include "modulebus.h"
#include "modulecommands.h"
#include "moduleconnection.h"
#include "moduleidentity.h"
#include "outcomereport.h"
#include "presetcommands.h"
#include "progressbar.h"
#include "sessiontexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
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
    QJsonObject line { { "serial", serial }, { "versionBefore", versionBefore },
        { "versionAfter", versionAfter.isEmpty() ? QJsonValue() : QJsonValue(versionAfter) },
        { "result", code == ExitCode::Done ? QStringLiteral("ok") : QStringLiteral("failed") },
        { "exitCode", int(code) }, { "noBackup", noBackup },
        { "error", error.isEmpty() ? QJsonValue() : QJsonValue(error) } };
    if (configured) {
        QJsonArray leftOut;
        for (int k : configured->plan ? configured->plan->leftOut() : QList<int>())
            leftOut.append(k + 1);
        line.insert("presetWritten", configured->result == PresetSetup::Result::Written);
        line.insert("leftOut", leftOut);
    }
    return line;
}

QString FlashBench::Line::text() const
{
    const QString leftOut = configured && configured->plan && code == ExitCode::Done
        ? configured->plan->leftOutText()
        : QString();
    return QStringLiteral("%1\t%2 -> %3\t%4")
        .arg(serial.isEmpty() ? QStringLiteral("?") : serial,
            versionBefore.isEmpty() ? QStringLiteral("?") : versionBefore,
            versionAfter.isEmpty() ? QStringLiteral("?") : versionAfter,
            code == ExitCode::Done
                ? QCoreApplication::translate("FlashBench", "успешно")
                : QCoreApplication::translate("FlashBench", "ошибка: %1")
                      .arg(QString(error).replace('\n', ' ')))
        + (leftOut.isEmpty() ? QString() : QLatin1Char('\t') + leftOut);
}

ExitCode FlashBench::run()
{
    // A file refused for its own sake is refused for every module: say so before the first one.
    if (!ModuleCommands::readableFile(request.file))
        return ExitCode::FileRefused;
    if (!request.preset.isEmpty()) {
        ExitCode code = ExitCode::Done;
        preset = PresetCommands::resolve(request.preset, &code);
        if (!preset)
            return code;
    }
    if (!FirmwareCheck::crcValid(request.file)) {
        CliOutput::message(
            SessionTexts::badCrcTitle() + QLatin1Char('\n') + SessionTexts::chooseAnotherFile());
        return ExitCode::FileRefused;
    }
    if (!ModuleCommands::confirmed(request.yes,
            QCoreApplication::translate(
                "FlashBench", "Записывать прошивку %1 в каждый подключаемый модуль?")
                .arg(QFileInfo(request.file).fileName()))) {
        CliOutput::message(QCoreApplication::translate("FlashBench", "Прошивка не записана."));
        return ExitCode::Usage;
    }
    CliOutput::message(QCoreApplication::translate(
        "FlashBench", "Подключайте модули по одному; закончить: Ctrl+C."));

    ExitCode worst = ExitCode::Done;
    std::optional<std::string> handled;
    bool crowdTold = false;
    while (!InterruptWatch::interrupted()) {
        const ModuleBus::Choice choice
            = ModuleBus::choose(QString(), 0, InterruptWatch::interrupted);
        const std::optional<std::string> identity = ModuleIdentity::current();
        if (!choice.module || !identity || identity == handled) {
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
    hooks.progress = [&progress](quint8, qint32 percent) {
        if (progress)
            progress->update(int(percent));
    };
    // The run was confirmed for every module; one that has no page to keep is said aloud.
    hooks.withoutBackup = [](const QString& text, const QString& infText) {
        CliOutput::message(text + QLatin1Char('\n') + infText.section('\n', 0, 0));
        return true;
    };
    // A stop before this module's write leaves it as it is; one during the write lets it end.
    hooks.cancelled = InterruptWatch::interrupted;
    ModuleConnection connection;
    line.code = connection.open(path, hooks);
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
    progress.reset();
    line.noBackup = written.noBackup;
    if (!written.ok())
        return failed(written);
    flashed.insert(line.serial);
    const OperationOutcome after = operations.info();
    if (!after.ok())
        return failed(after);
    line.versionAfter = state.firmwareVersion;
    if (preset)
        configure(operations, state, line);
    return line;
}

// Flashed, then configured: the firmware write is done whatever happens here, and the line says
// both.
void FlashBench::configure(ModuleOperations& operations, const ModuleState& state, Line& line)
{
    line.configured = PresetSetup::configure(operations, state, *preset);
    if (line.configured->ok())
        return;
    line.code = line.configured->result == PresetSetup::Result::Failed
        ? OutcomeReport::exitCode(line.configured->outcome)
        : PresetCommands::exitCode(*line.configured);
    line.error = line.configured->text();
}
