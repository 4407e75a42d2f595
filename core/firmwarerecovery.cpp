#include "firmwarerecovery.h"

#include "firmwarelibrary.h"

std::optional<FirmwareRecovery> FirmwareRecovery::of(const std::optional<JournalEntry>& lastWrite)
{
    if (!lastWrite || lastWrite->operation != JournalEntry::Operation::FirmwareWrite)
        return std::nullopt;
    const JournalEntry& write = *lastWrite;
    // Failed part-way: blocks went in and no version was read back. A write whose every block
    // went in and whose module then reported another version was no cut: writing the same file
    // again would only repeat it.
    const bool partWay = write.stage == JournalEntry::Stage::Ended && !write.succeeded
        && write.blocksWritten.value_or(0) > 0 && write.firmwareAfter.isEmpty();
    if (write.stage != JournalEntry::Stage::Interrupted && !partWay)
        return std::nullopt;
    FirmwareRecovery recovery;
    recovery.write = write;
    const FirmwareLibrary library;
    if (!write.firmwareSha256.isEmpty()) {
        recovery.file = library.contentOf(write.firmwareSha256);
    } else if (write.firmwareCrc) {
        // An older line names no content: the file whose trailer it recorded, read once here.
        const std::optional<FirmwareFacts> named
            = library.withCrc(*write.firmwareCrc, write.identifier);
        if (named)
            recovery.file = FirmwareLibrary::readCopy(named->path);
        if (recovery.file
            && (!recovery.file->usable() || recovery.file->facts().crc != *write.firmwareCrc))
            recovery.file.reset();
    }
    if (recovery.file && !holdsSigner(write, *recovery.file)) {
        recovery.file.reset();
        recovery.signerLost = true;
    }
    return recovery;
}

bool FirmwareRecovery::holdsSigner(const JournalEntry& write, const CheckedFirmware& firmware)
{
    const QString signer = write.firmwareSigner;
    if (signer.isEmpty() || signer == QLatin1String("unsigned"))
        return true;
    const FirmwareSignature& signature = firmware.signature();
    return signature.isSigned() && signature.keyId == signer;
}

QString FirmwareRecovery::version() const
{
    if (!write.firmwareFileVersion.isEmpty())
        return write.firmwareFileVersion;
    return file ? file->facts().version.text() : QString();
}
