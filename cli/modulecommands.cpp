#include "modulecommands.h"

#include "backupcommands.h"
#include "firmwarecommands.h"
#include "firmwareimageparser.h"
#include "flashcommand.h"
#include "interruptwatch.h"
#include "modulebus.h"
#include "modulereads.h"
#include "outcomereport.h"
#include "presetcommands.h"
#include "protocolcodes.h"
#include "sessiontexts.h"
#include "setcommand.h"
#include "signaturewords.h"

#include <QCoreApplication>

ModuleCommands::ModuleCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

std::optional<CliOutput::Failure> ModuleCommands::firmwareFileProblem(
    const CheckedFirmware& firmware, const QString& path)
{
    const FirmwareFacts& facts = firmware.facts();
    if (facts.problem == FirmwareFacts::Problem::TooLarge)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            FirmwareCommands::tooLargeText(path, facts.size) };
    if (facts.problem == FirmwareFacts::Problem::Unreadable)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-unreadable"),
            QCoreApplication::translate("ModuleCommands", "Файл %1 не читается: %2")
                .arg(path, facts.reason) };
    // Cut short is what the file is, whatever its trailer says: told as `check` tells it.
    if (facts.problem == FirmwareFacts::Problem::Malformed)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            FirmwareCommands::malformedText() };
    if (!facts.crcValid)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("bad-crc"),
            SessionTexts::badCrcTitle() + QLatin1Char('\n') + SessionTexts::chooseAnotherFile() };
    const Result loaded = FirmwareImageParser::report(firmware.image());
    if (loaded.error != ResultOk)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            SessionTexts::errorTitle() + QLatin1Char('\n')
                + SessionTexts::failure(loaded.cmd, loaded.error) };
    return SignatureWords::refusal(firmware.signature());
}

QString ModuleCommands::firmwareKind(const OperationOutcome& outcome)
{
    if (!outcome.kind.isEmpty())
        return outcome.kind;
    if (outcome.title == SessionTexts::otherDeviceTitle())
        return QStringLiteral("other-device");
    if (outcome.title == SessionTexts::badCrcTitle())
        return QStringLiteral("bad-crc");
    return OutcomeReport::kind(outcome);
}

std::unique_ptr<ModuleCommand> ModuleCommands::command() const
{
    switch (request.command) {
    case CliRequest::Command::Set:
        return std::make_unique<SetCommand>(request, output);
    case CliRequest::Command::Backup:
    case CliRequest::Command::Restore:
        return std::make_unique<BackupCommands>(request, output);
    case CliRequest::Command::Flash:
        return std::make_unique<FlashCommand>(request, output);
    default:
        return std::make_unique<ModuleReads>(request, output);
    }
}

ExitCode ModuleCommands::run()
{
    const std::unique_ptr<ModuleCommand> chosen = command();
    // The preset, like the files, is read once before the module is waited for: what the job
    // writes is what it was given, whatever the file holds by the time the module comes.
    if (!request.preset.isEmpty()) {
        ExitCode refused = ExitCode::Done;
        std::optional<Preset> preset = PresetCommands::resolve(request.preset, &refused);
        if (!preset)
            return refused;
        chosen->usePreset(std::move(preset));
    }
    const std::optional<CliOutput::Failure> problem = chosen->fileProblem();
    // A file refused for its own sake is not worth waiting for a module: it is told now, and
    // journalled as a refused write only when its module is there already.
    const bool journalled = request.command != CliRequest::Command::Backup;
    const ModuleBus::Choice choice = ModuleBus::choose({ request.path, request.serial },
        problem ? std::nullopt : request.waitSeconds, InterruptWatch::interrupted,
        [](const ModuleBus::Module& module) { return ModuleConnection::serialOf(module.path); });
    if (problem && (!choice.module || !journalled))
        return CliOutput::fail(problem->code, problem->kind, problem->message);
    if (!choice.module)
        return InterruptWatch::interrupted()
            ? CliOutput::fail(
                ExitCode::Interrupted, QStringLiteral("interrupted"), ModuleBus::waitStoppedText())
            : CliOutput::fail(choice.code, choice.kind, choice.error);
    const ExitCode code = chosen->runOn(*choice.module, problem);
    // A stop asked for while a command read or wrote: what it did is done and said; its status
    // says it was stopped.
    return code == ExitCode::Done && InterruptWatch::interrupted() ? ExitCode::Interrupted : code;
}
