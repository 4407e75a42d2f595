#pragma once

#include "checkedfirmware.h"
#include "operationoutcome.h"
#include "result.h"

#include <QString>

#include <optional>

// Whether a firmware file read once may be written: judged on its bytes (read, size, structure,
// CRC-32, the parser's load report), against the bench's signature policy and, when one is
// given, against a module's identifier. One verdict for every place that judges a file: the
// screens' check of a chosen file, the command line's offline check and its writes.
class FirmwareVerdict {
public:
    // The first thing wrong, in this order.
    enum class Problem {
        None,
        TooLarge, // far beyond any firmware, so not read
        Unreadable, // not there, not a file, or refused by the system
        Malformed, // cut short, or its counts do not fit its size
        BadCrc, // its trailer does not match its bytes
        Refused, // the parser refused its load
        OtherDevice, // made for another identifier than the module's
        Signature, // its signature is not what the bench's policy asks for
    };

    // Without `moduleIdentifier` the file is judged for any device.
    explicit FirmwareVerdict(const CheckedFirmware& firmware,
        const std::optional<QString>& moduleIdentifier = std::nullopt);

    Problem problem() const { return found; }
    bool ok() const { return found == Problem::None; }
    // The parser's load report of the file (what the screens show of it); none when its CRC-32
    // or its reading failed first.
    const std::optional<Result>& loadReport() const { return report; }

    // The command line's kind of the problem ("file-unreadable", "file-refused", "bad-crc",
    // "other-device", or the signature's kind); empty when there is none.
    QString kind() const;
    // The box the screens show: its title and text, and whether it is a warning. A file whose
    // CRC-32 fails is told so whatever else is wrong with it.
    QString title() const;
    QString text() const;
    bool warning() const;
    // The command line's words: what is wrong, the file named as `path`.
    QString message(const QString& path) const;
    // The verdict as an operation's outcome: refused with the box, the load report kept; a
    // fine file's outcome holds its load report only.
    OperationOutcome outcome() const;

private:
    Problem found = Problem::None;
    std::optional<Result> report;
    bool crcValid = false;
    QString reason; // the system's words for an unreadable file
    qint64 size = 0;
    FirmwareSignature signature;
};
