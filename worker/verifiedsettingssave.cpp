/*
 * Saves a settings block and proves that it arrived. It writes the block, reads the settings page
 * back with a settings-only read, and compares that page with a sealed copy of what was written.
 * The result is DoneSettingsSaved on a match. A mismatch gives ErrVerify with CmdRead, and a write
 * or read failure returns that failure's own result. The caller's readability flags are updated by
 * the read-back.
 */
#include "verifiedsettingssave.h"

#include "protocolcodes.h"
#include "settingsblock.h"
#include "settingsreader.h"
#include "settingswriter.h"

#include <cstring>

VerifiedSettingsSave::VerifiedSettingsSave(
    HidTransport& transport, bool& settingsReadable, bool& settingsReadFailed)
    : transport(transport)
    , readable(settingsReadable)
    , readFailed(settingsReadFailed)
{
}

QByteArray VerifiedSettingsSave::writtenPage(const quint8* settingsBlock)
{
    // The caller's block is copied and left unsealed, and only the copy is sealed for the
    // comparison.
    QByteArray page(reinterpret_cast<const char*>(settingsBlock), SettingsBlock::Size);
    SettingsBlock::seal(reinterpret_cast<quint8*>(page.data()));
    return page;
}

Result VerifiedSettingsSave::run(hid_device* device, const quint8* settingsBlock)
{
    SettingsWriter writer(transport);
    const Result saved = writer.write(device, settingsBlock);
    if (saved.error != ResultOk)
        return saved;

    // The read-back needs only the page, so any car record it hands over is deleted at once.
    SettingsReader reader(transport, readable, readFailed, [](CarData* record) { delete record; });
    std::optional<Result> readBack
        = reader.read(device, SettingsReader::ReadSettingsOnly, Protocol::OuterFlashSmall);
    if (!readBack) { // a whole-page read always reports; kept safe all the same
        Result internal;
        internal.error = ErrInternal;
        internal.cmd = CmdRead;
        return internal;
    }
    if (readBack->error != ResultOk)
        return *readBack;

    // Starting from the read-back keeps the module's page in the result data, whether it matched
    // or not.
    Result verified = *readBack;
    const QByteArray written = writtenPage(settingsBlock);
    if (std::memcmp(verified.data, written.constData(), SettingsBlock::Size) == 0) {
        verified.cmd = DoneSettingsSaved;
    } else {
        verified.error = ErrVerify;
        verified.cmd = CmdRead;
    }
    return verified;
}
