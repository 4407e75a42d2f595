#pragma once

#include "checkedfirmware.h"
#include "clioutput.h"
#include "firmwarerecovery.h"
#include "operationoutcome.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// What the command line says of firmware files and cut firmware writes, alike in every command
// that meets them: check, flash on one module and on a line of them, info.
class FirmwareWords {
public:
    // A firmware file judged on its own, before any module, by the verdict the screens and the
    // module operations use too: on the bytes read once (the caller keeps them for the write).
    // The failure to report, or nothing.
    static std::optional<CliOutput::Failure> fileProblem(
        const CheckedFirmware& firmware, const QString& path);
    // The kind a refused firmware file is reported with: "bad-crc", "other-device", ...
    static QString kind(const OperationOutcome& outcome);

    // The cut write's copy no longer signed by the cut write's signer: not written.
    static QString signerLostText(const FirmwareRecovery& recovery);
    // The cut write on stderr, with what to do.
    static void tellRecovery(const FirmwareRecovery& recovery);
    // info's "interruptedWrite": {time, file, version, ...}, or null.
    static QJsonValue recoveryJson(const std::optional<FirmwareRecovery>& recovery);
};
