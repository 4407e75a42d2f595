#pragma once

#include "checkedfirmware.h"
#include "modulecommand.h"

#include <optional>

class QCommandLineParser;

// flash on one module: the file (named, or the library's for --latest and --resume) judged,
// asked about, written and the version the module reports afterwards checked; with --preset the
// module configured after.
class FlashCommand : public ModuleCommand {
public:
    FlashCommand(const CliRequest& request, const CliOutput& output);
    // flash's own rules for its options, told before any file is read: the refusal, or empty.
    static QString usageProblem(const QCommandLineParser& parser, const CliRequest& request);
    std::optional<CliOutput::Failure> fileProblem() override;

protected:
    ExitCode perform() override;

private:
    // The bytes flash writes: the named file's as fileProblem() read them, or the library's for
    // --latest and --resume.
    std::optional<CheckedFirmware> fileToFlash(ExitCode* code) const;
    ExitCode flashOutcome(const OperationOutcome& written);
    // flash --preset: the module configured after its firmware write; Done when it was.
    ExitCode configureAfterFlash(QJsonObject& document, const Preset& preset);
    std::optional<ExitCode> planPreset(const Preset& preset, const CheckedFirmware& firmware);

    // flash FILE: the file as read and judged before the module was waited for.
    std::optional<CheckedFirmware> namedFirmware;
};
