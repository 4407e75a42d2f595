#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "modulestate.h"
#include "preset.h"
#include "presetsetup.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// tarsvind-cli preset: the presets of the data folder listed, renamed, deleted, exported to a
// file and imported from one. Saving one from a module runs on the module (ModuleReads); this
// class makes the preset and files it.
class PresetCommands {
public:
    PresetCommands(const CliRequest& request, const CliOutput& output);
    ExitCode run();

    // The words after "preset": the action and as many words as it takes. Empty when they are
    // right, else the usage error.
    static QString parseWords(const QStringList& words, CliRequest& request);
    static bool needsModule(const CliRequest& request);
    // preset save NAME: the car and settings of the page the state holds.
    ExitCode saveFrom(const ModuleState& state);

    // A preset by name, or from a file when no preset has that name; nothing, with the reason
    // on stderr and the exit status in `code`, when neither.
    static std::optional<Preset> resolve(const QString& nameOrFile, ExitCode* code);
    static QJsonObject json(const Preset& preset);
    // What set --preset and flash --preset add to their documents.
    static void addOutcome(
        QJsonObject& document, const Preset& preset, const PresetSetup::Outcome& outcome);
    static ExitCode exitCode(const PresetSetup::Outcome& outcome);
    // The kind a script reads of a preset not applied ("car-not-found", ...).
    static QString kind(const PresetSetup::Outcome& outcome);
    // A preset not applied, told as the command's failure; its status.
    static ExitCode fail(const PresetSetup::Outcome& outcome);
    // A module flashed whose preset did not go on after all: the firmware is in, why the
    // settings are not, and the command that applies the preset `name` to module `serial` later.
    static QString notConfiguredText(
        const PresetSetup::Outcome& outcome, const QString& name, const QString& serial);

private:
    ExitCode list() const;
    ExitCode rename() const;
    ExitCode remove() const;
    ExitCode exportTo() const;
    ExitCode importFrom() const;
    ExitCode done(const QString& path, const QString& text) const;
    QString replaceHint(const QString& name) const;

    const CliRequest& request;
    const CliOutput& output;
};
