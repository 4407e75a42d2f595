#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "preset.h"
#include "presetformat.h"
#include "presetsetup.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// What the command line says and reads of presets, alike in `preset`, `set --preset` and
// `flash --preset` on one module or a line of them.
class PresetWords {
public:
    // The words after "preset": the action and as many words as it takes. Empty when they are
    // right, else the usage error.
    static QString parseWords(const QStringList& words, CliRequest& request);

    // A preset by name, or from a file when no preset has that name; nothing, with the reason
    // on stderr and the exit status in `code`, when neither.
    static std::optional<Preset> resolve(const QString& nameOrFile, ExitCode* code);
    static QJsonObject json(const Preset& preset);
    // No preset of that name: said, and its status.
    static ExitCode missing(const QString& name);
    // A preset file is a file as any other the command line reads: refused with their kinds.
    static ExitCode fileRefused(const QString& file, const PresetFormat::Reading& reading);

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
};
