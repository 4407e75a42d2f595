#pragma once

#include "modulecommand.h"

#include <QString>

#include <optional>

class QCommandLineParser;

// set: the car and settings changed as named on the command line or by a preset (--preset),
// backed up first and read back after; an erased or damaged page written anew.
class SetCommand : public ModuleCommand {
public:
    SetCommand(const CliRequest& request, const CliOutput& output);
    // set with nothing to change is refused before any module is looked for: the refusal, or
    // empty.
    static QString usageProblem(const QCommandLineParser& parser, const CliRequest& request);

protected:
    ExitCode perform() override;

private:
    ExitCode setPreset();
    std::optional<quint16> carNamed(const QString& name, QString* error, QString* kind) const;
};
