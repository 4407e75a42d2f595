#pragma once

#include "checkedfirmware.h"
#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "firmwarefacts.h"
#include "firmwarerecovery.h"
#include "modulestate.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The command line's firmware library: the offline check of a file, the listing of the library
// (all of it, or what fits the module plugged in), and the file `flash --latest` and
// `flash --resume` write. The library and the recovery are the core's; here are their words.
class FirmwareCommands {
public:
    FirmwareCommands(const CliRequest& request, const CliOutput& output);

    // check FILE: no module needed. A file that passes is kept in the library.
    ExitCode check() const;
    // firmware: every file of the library, newest first.
    ExitCode list() const;
    // firmware --module: the files for the module identified.
    ExitCode listFor(const ModuleState& module) const;

    // The library file flash takes for --latest or --resume, read once; nothing, with the reason
    // said on stderr and the exit status in `code`, when there is none. --resume takes only the
    // bytes the cut write wrote (its SHA-256), never another copy of the same name or version.
    static std::optional<CheckedFirmware> libraryFile(const CliRequest& request,
        const ModuleState& module, const std::optional<FirmwareRecovery>& recovery, ExitCode* code);
    // The cut write's copy no longer signed by the cut write's signer: not written.
    static QString signerLostText(const FirmwareRecovery& recovery);
    // The cut write on stderr, with what to do.
    static void tellRecovery(const FirmwareRecovery& recovery);
    // info's "interruptedWrite": {time, file, version, ...}, or null.
    static QJsonValue recoveryJson(const std::optional<FirmwareRecovery>& recovery);

    // A file larger than any firmware image, refused unread.
    static QString tooLargeText(const QString& path, qint64 size);
    // A file whose structure does not hold (cut short, counts that do not fit): said alike by
    // `check` and by every command that would write it.
    static QString malformedText();

    // Whether a command works with a module (--path and --wait apply).
    static bool takesModule(CliRequest::Command command, bool moduleOption);
    // What is wrong with --latest and --resume as given; empty when nothing.
    static QString choiceProblem(const CliRequest& request, bool each);

private:
    static QJsonObject factsJson(const FirmwareFacts& facts);
    static QString factsText(const FirmwareFacts& facts);
    static QString sectionsText(const FirmwareFacts& facts);
    ExitCode show(const QList<FirmwareFacts>& files, QJsonObject document) const;

    const CliRequest& request;
    const CliOutput& output;
};
