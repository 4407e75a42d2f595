/*
 * Shared wording for firmware files and cut writes. It turns a file's verdict into a failure and
 * picks the kind a refused file is reported with. It also tells a cut write as a note and gives it
 * as JSON for info.
 */
#include "firmwarewords.h"

#include "firmwaretexts.h"
#include "firmwareverdict.h"
#include "outcomereport.h"
#include "protocolcodes.h"
#include "sessiontexts.h"
#include "signaturewords.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace {

QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : text; }

// A missing count is null; a present one becomes a 64-bit JSON number.
QJsonValue countOrNull(const std::optional<quint32>& count)
{
    return count ? QJsonValue(qint64(*count)) : QJsonValue();
}

} // namespace

std::optional<CliOutput::Failure> FirmwareWords::fileProblem(
    const CheckedFirmware& firmware, const QString& path)
{
    const FirmwareVerdict verdict(firmware);
    if (verdict.ok())
        return std::nullopt;
    return CliOutput::Failure { ExitCode::FileRefused, verdict.kind(), verdict.message(path) };
}

QString FirmwareWords::kind(const OperationOutcome& outcome)
{
    // The outcome's own kind wins. Otherwise the title is matched against the other-device and
    // bad-CRC titles, and only then is the general report's kind used.
    if (!outcome.kind.isEmpty())
        return outcome.kind;
    if (outcome.title == SessionTexts::otherDeviceTitle())
        return QStringLiteral("other-device");
    if (outcome.title == SessionTexts::badCrcTitle())
        return QStringLiteral("bad-crc");
    return OutcomeReport::kind(outcome);
}

QString FirmwareWords::signerLostText(const FirmwareRecovery& recovery)
{
    return QCoreApplication::translate("FirmwareCommands",
        "Файл %1 прерванной записи есть в библиотеке прошивок, но он больше не подписан ключом "
        "%2, которым была подписана та запись (подпись не сохранилась в библиотеке, удалена или "
        "заменена, или ключ отозван или больше не доверенный): он не записывается. Запишите "
        "подписанный файл командой tarsvind-cli flash ФАЙЛ.")
        .arg(recovery.write.firmwareFile, recovery.write.firmwareSigner);
}

void FirmwareWords::tellRecovery(const FirmwareRecovery& recovery)
{
    const QString time
        = recovery.write.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    CliOutput::note(FirmwareTexts::recoveryTitle() + QLatin1Char('\n')
        + FirmwareTexts::recoveryText(recovery, time) + QLatin1Char('\n')
        + (recovery.file ? FirmwareTexts::recoveryCommand()
                : recovery.signerLost
                ? signerLostText(recovery)
                : QCoreApplication::translate("FirmwareCommands",
                    "Файла %1 нет в библиотеке прошивок: запишите его командой "
                    "tarsvind-cli flash ФАЙЛ.")
                      .arg(recovery.write.firmwareFile)));
}

QJsonValue FirmwareWords::recoveryJson(const std::optional<FirmwareRecovery>& recovery)
{
    if (!recovery)
        return QJsonValue();
    const JournalEntry& write = recovery->write;
    // The time keeps its own UTC offset rather than being turned to UTC, and it is printed with
    // milliseconds.
    const QDateTime time = write.time.toOffsetFromUtc(write.time.offsetFromUtc());
    // The block counts are null when the journal entry lacks them. library is the kept copy's
    // path, or null when there is no file.
    return QJsonObject {
        { "time", time.toString(Qt::ISODateWithMs) },
        { "file", write.firmwareFile },
        { "version", textOrNull(recovery->version()) },
        { "blocksWritten", countOrNull(write.blocksWritten) },
        { "blocksTotal", countOrNull(write.blocksTotal) },
        { "ended", recovery->ended() },
        { "library", recovery->file ? QJsonValue(recovery->file->path()) : QJsonValue() },
    };
}
