#pragma once

#include "checkedfirmware.h"
#include "journalentry.h"

#include <QList>
#include <QString>

#include <optional>

// A firmware write to this module that was cut off: the last write the journal has of the
// module began and never ended (a program killed, a machine that died), or ended failed with
// the module part-way through the blocks. The module may hold no working firmware until the
// same file is written again, which the library finds by its content: the bytes whose SHA-256
// the journal recorded, read and hashed now, never a copy that merely has the same name, version
// or cached fingerprint.
struct FirmwareRecovery {
    JournalEntry write; // as the history shows it: time, file, version, blocks
    // The very bytes of the cut write, from the library; none when no file holds them now, or
    // when the copy is no longer vouched for by the key that signed the cut write.
    std::optional<CheckedFirmware> file;
    // The library holds the bytes, but their signature now is not the cut write's signer's (the
    // signature file gone or replaced, the key withdrawn or no longer trusted): not offered.
    bool signerLost = false;

    // The cut write among the module's last write, if that is one.
    static std::optional<FirmwareRecovery> of(const std::optional<JournalEntry>& lastWrite);
    // The file's version as the journal recorded it, or the library file's.
    QString version() const;
    // Whether `firmware` is vouched for as the cut write was: by the same trusted key when that
    // write was signed. A write journalled unsigned, or before signatures were journalled, holds
    // the copy to nothing more than the policy does.
    static bool holdsSigner(const JournalEntry& write, const CheckedFirmware& firmware);
    // Whether the write ended (failed) rather than never ending.
    bool ended() const { return write.stage == JournalEntry::Stage::Ended; }
};
