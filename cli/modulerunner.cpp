#include "modulerunner.h"

#include "interruptwatch.h"
#include "modulebus.h"
#include "modulecommand.h"
#include "presetwords.h"

ModuleRunner::ModuleRunner(const CliRequest& request)
    : request(request)
{
}

ExitCode ModuleRunner::run(std::unique_ptr<ModuleCommand> chosen)
{
    // The preset, like the files, is read once before the module is waited for: what the job
    // writes is what it was given, whatever the file holds by the time the module comes.
    if (!request.preset.isEmpty()) {
        ExitCode refused = ExitCode::Done;
        std::optional<Preset> preset = PresetWords::resolve(request.preset, &refused);
        if (!preset)
            return refused;
        chosen->usePreset(std::move(preset));
    }
    const std::optional<CliOutput::Failure> problem = chosen->fileProblem();
    // A file refused for its own sake is not worth waiting for a module: it is told now, and
    // journalled as a refused write only when its module is there already.
    const bool journalled = chosen->journalsRefusedFile();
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
