#pragma once

#include "checkedfirmware.h"
#include "clirequest.h"
#include "exitcode.h"
#include "modulebus.h"
#include "preset.h"
#include "presetsetup.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// What a production line does to each module it is given (flash --each, flash --all): the module
// held and identified, then its steps, one line of result: the firmware write and, with
// --preset, the module configured by the preset on the same connection once the firmware is in.
class LineJob {
public:
    // One module's outcome, as a line of text or of JSON.
    struct Result {
        QByteArray path;
        QString usbSerial; // as the bus tells it, known before the module is opened
        QString serial; // empty when the module could not be identified
        QString versionBefore;
        QString versionAfter;
        ExitCode code = ExitCode::Done;
        QString kind; // for --json, when it failed
        QString error; // the whole text, on one line
        // The same in two parts: what happened to this module, for its line, and the advice
        // that goes with it, told once for a whole run however many modules meet it.
        QString headline;
        QString explanation;
        bool noBackup = false; // written without a backup: the module had no page to keep
        QString backup;
        std::optional<bool> settingsChanged;
        // --preset: how configuring the module after its write went
        std::optional<PresetSetup::Outcome> configured;
        // The new firmware is in and the module reported its version: whatever failed after
        // (the preset) leaves it flashed.
        bool flashed = false;
        // The write was asked of the module: only then is there a version after to tell (or
        // "?" for one not known). A module refused before is told with its version alone.
        bool writeAsked = false;

        bool ok() const { return code == ExitCode::Done; }
        // The serial number, the bus's where the module could not say it, or the path.
        QString name() const;
        // What the module's line says of its failure: the headline where there is advice apart.
        QString failureText() const;
        QJsonObject json() const;
        QString text() const;
    };

    // What the job tells while it runs: whom it holds, how far the write is, and notes (a write
    // without a backup) for a person.
    class Report {
    public:
        virtual ~Report() = default;
        virtual void identified(const QString& serial);
        virtual void progress(int percent);
        virtual void note(const QString& text);
    };

    // `firmware` is the file as prepare() read and judged it: every module is written these
    // bytes, whatever the file on disk holds by then. `preset` is resolved by the caller before
    // the first module, so that a preset that cannot be used refuses the run before anything is
    // written.
    LineJob(const CliRequest& request, CheckedFirmware firmware, std::optional<Preset> preset);
    // Runs the steps on the module at `path`, on the calling thread. `accept` may turn a module
    // away once its serial number is known (one written before in this run): the result is then
    // Usage, kind "already-written", and nothing is journalled.
    Result run(const ModuleBus::Module& module, Report& report,
        const std::function<bool(const QString& serial)>& accept = {}) const;

    static constexpr const char* AlreadyWritten = "already-written";

    // Before the first module of a run: the file read once into `firmware` and checked for its
    // own sake, and the preset resolved, so that either refuses the whole run before anything is
    // written. Nothing when the run may go on; else the exit code, the reason already told.
    static std::optional<ExitCode> prepare(
        const CliRequest& request, CheckedFirmware& firmware, std::optional<Preset>& preset);
    // The run's one question, with the word that the file takes every module's car database
    // when it brings none; nothing when it was answered yes.
    static std::optional<ExitCode> confirm(
        const CliRequest& request, const CheckedFirmware& firmware, const QString& question);

private:
    void configure(ModuleOperations& operations, const ModuleState& state, Result& result) const;

    const CliRequest& request;
    const CheckedFirmware firmware;
    const std::optional<Preset> preset;
    // --preset: the car database the file puts into every module it is written to.
    QHash<quint16, CarOffer> database;
};
