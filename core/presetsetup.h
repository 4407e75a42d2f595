#pragma once

#include "moduleoperations.h"
#include "modulestate.h"
#include "operationoutcome.h"
#include "preset.h"
#include "presetplan.h"

#include <optional>

// Configures a module with a preset: its page and car database read, the preset planned against
// the database (see PresetPlan), and the result written by the ordinary save, with its backup
// first and its read-back after. What a bench calls for each module after its firmware write.
class PresetSetup {
public:
    enum class Result {
        Written, // saved and verified
        Unchanged, // the module held the plan already: not written again
        CarUnknown, // refused: the module's database lacks the preset's car
        PageUnusable, // refused: the module refuses its settings area
        Failed, // the read or the save failed: see `outcome`
        Planned, // checked before a firmware write: it can go on once the firmware is in
    };
    struct Outcome {
        Result result = Result::Failed;
        OperationOutcome outcome; // of the save, or of the read that failed
        std::optional<PresetPlan> plan;
        // The database planned against is empty: the module holds none, or (`onFile`) the
        // firmware file brings none, and its write erases the module's with the outer flash.
        bool noDatabase = false;
        // Planned against the car database of the firmware file, before its write.
        bool onFile = false;
        // The page was erased or damaged: the preset writes it anew, from the defaults.
        bool anew = false;
        // One line for the user of what happened, with what was left out.
        QString text() const;
        bool ok() const { return result == Result::Written || result == Result::Unchanged; }
        // A preset refused before anything was written, as the journal records the write it
        // refused.
        OperationOutcome refusal() const;
    };

    // Reads the page and the car database first (the database is only read when it was not in
    // this connection), so the state afterwards is the module's as it is now.
    static Outcome configure(
        ModuleOperations& operations, const ModuleState& state, const Preset& preset);
    // The same on what the state already holds (page and database read in this connection).
    static Outcome configureRead(
        ModuleOperations& operations, const ModuleState& state, const Preset& preset);
    // Before a firmware write, with nothing erased yet: the page read and the preset planned
    // against `database`, the car database the module will hold once the file is in (see
    // FirmwareCarDatabase). Planned when the job may go on; else why not.
    static Outcome checkBeforeFirmware(ModuleOperations& operations, const ModuleState& state,
        const Preset& preset, const QHash<quint16, CarOffer>& database);

private:
    // The preset on `page` against `database`: Planned, or why it cannot be.
    static Outcome plan(
        const QByteArray& page, const Preset& preset, const QHash<quint16, CarOffer>& database);
};
