#include "firmwarewords.h"

#include "firmwareimageparser.h"
#include "firmwaretexts.h"
#include "outcomereport.h"
#include "protocolcodes.h"
#include "sessiontexts.h"
#include "signaturewords.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace {

QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : text; }

QJsonValue countOrNull(const std::optional<quint32>& count)
{
    return count ? QJsonValue(qint64(*count)) : QJsonValue();
}

} // namespace

QString FirmwareWords::malformedText()
{
    return QCoreApplication::translate(
        "FirmwareCommands", "Файл поврежден: это не файл прошивки или он обрезан.");
}

QString FirmwareWords::tooLargeText(const QString& path, qint64 size)
{
    return QCoreApplication::translate(
        "FirmwareCommands", "Файл %1 слишком велик для файла прошивки: %2 байт")
        .arg(path)
        .arg(size);
}

std::optional<CliOutput::Failure> FirmwareWords::fileProblem(
    const CheckedFirmware& firmware, const QString& path)
{
    const FirmwareFacts& facts = firmware.facts();
    if (facts.problem == FirmwareFacts::Problem::TooLarge)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            tooLargeText(path, facts.size) };
    if (facts.problem == FirmwareFacts::Problem::Unreadable)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-unreadable"),
            QCoreApplication::translate("ModuleCommands", "Файл %1 не читается: %2")
                .arg(path, facts.reason) };
    // Cut short is what the file is, whatever its trailer says: told as `check` tells it.
    if (facts.problem == FirmwareFacts::Problem::Malformed)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            malformedText() };
    if (!facts.crcValid)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("bad-crc"),
            SessionTexts::badCrcTitle() + QLatin1Char('\n') + SessionTexts::chooseAnotherFile() };
    const Result loaded = FirmwareImageParser::report(firmware.image());
    if (loaded.error != ResultOk)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            SessionTexts::errorTitle() + QLatin1Char('\n')
                + SessionTexts::failure(loaded.cmd, loaded.error) };
    return SignatureWords::refusal(firmware.signature());
}

QString FirmwareWords::kind(const OperationOutcome& outcome)
{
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
    const QDateTime time = write.time.toOffsetFromUtc(write.time.offsetFromUtc());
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
