#include "modulecommands.h"

#include "interruptwatch.h"
#include "modulebus.h"

ModuleCommands::ModuleCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

ExitCode ModuleCommands::run()
{
    const ModuleBus::Choice choice
        = ModuleBus::choose(request.path, request.waitSeconds, InterruptWatch::interrupted);
    if (!choice.module) {
        CliOutput::message(choice.error);
        return choice.code;
    }
    CliOutput::message(QStringLiteral("Команда ещё не подключена к операциям модуля."));
    return ExitCode::ModuleFailed;
}
