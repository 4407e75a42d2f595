#pragma once

#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "preset.h"
#include "moduleoperations.h"
#include "presetsetup.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

// flash --each: a bench that flashes a box of modules. Every module plugged in is flashed in
// turn, one line each, until the operator interrupts; a module already flashed in this run is
// not flashed again when it comes back (a module restarting after its write looks like a new
// one on the bus).
class FlashBench {
public:
    FlashBench(const CliRequest& request, const CliOutput& output);
    ExitCode run();

    struct Line {
        QString serial;
        QString versionBefore;
        QString versionAfter;
        ExitCode code = ExitCode::Done;
        QString error;
        bool noBackup = false; // written without a backup: the module had no page to keep
        // --preset: how configuring the module after its write went
        std::optional<PresetSetup::Outcome> configured;

        QJsonObject json() const;
        QString text() const;
    };

private:
    Line flashOne(const QByteArray& path);
    void configure(ModuleOperations& operations, const ModuleState& state, Line& line);

    const CliRequest& request;
    const CliOutput& output;
    QSet<QString> flashed;
    std::optional<Preset> preset;
};
