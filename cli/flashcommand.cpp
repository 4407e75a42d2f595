#include "flashcommand.h"

#include "cutwrite.h"
#include "firmwarecardatabase.h"
#include "firmwarecheck.h"
#include "firmwaretexts.h"
#include "firmwarewords.h"
#include "libraryfirmware.h"
#include "presetsetup.h"
#include "presetwords.h"
#include "signaturewords.h"
#include "versiongate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

FlashCommand::FlashCommand(const CliRequest& request, const CliOutput& output)
    : ModuleCommand(request, output)
{
}

// --each and --all take every module that comes: one named by its path or serial number would
// be ignored, so it is refused.
QString FlashCommand::usageProblem(const QCommandLineParser&, const CliRequest& request)
{
    if ((request.each || request.all) && (!request.path.isEmpty() || !request.serial.isEmpty()))
        return QCoreApplication::translate(
            "CommandLine", "--%1 прошивает каждый модуль: без --path и --serial.")
            .arg(request.each ? QStringLiteral("each") : QStringLiteral("all"));
    return QString();
}

// Judged before the module is waited for: a file that cannot be taken is said at once, not after
// the module came.
std::optional<CliOutput::Failure> FlashCommand::fileProblem()
{
    // The library's file is chosen once the module is known, and judged then.
    if (request.latest || request.resume)
        return std::nullopt;
    namedFirmware = CheckedFirmware::read(request.file);
    return FirmwareWords::fileProblem(*namedFirmware, request.file);
}

std::optional<CheckedFirmware> FlashCommand::fileToFlash(ExitCode* code) const
{
    if (!request.latest && !request.resume)
        return namedFirmware ? *namedFirmware : CheckedFirmware::read(request.file);
    return LibraryFirmware::file(request, connection.state(), recovery, code);
}

ExitCode FlashCommand::perform()
{
    // A preset that cannot be used refuses the job before the firmware is written.
    const std::optional<Preset>& preset = namedPreset;
    ExitCode notChosen = ExitCode::Done;
    const std::optional<CheckedFirmware> chosen = fileToFlash(&notChosen);
    if (!chosen)
        return notChosen;
    // From here on the bytes read once are judged, asked about, journalled and written.
    const CheckedFirmware firmware = *chosen;
    const QString file = firmware.path();
    ModuleOperations& operations = connection.operations();
    const OperationOutcome loaded = operations.loadFirmware(firmware);
    if (!loaded.ok()) {
        operations.recordFirmware(loaded, firmware);
        return report(loaded);
    }
    if (const auto step
        = VersionGate::check(request, connection.state().firmwareVersion, firmware.facts()))
        return CliOutput::fail(ExitCode::FileRefused, step->kind, step->message);
    if (preset) {
        if (const auto refused = planPreset(*preset, firmware))
            return *refused;
    }
    const ModuleState& state = connection.state();
    const QString versionBefore = state.firmwareVersion;
    const QString fileVersion = FirmwareCheck::versionText(loaded.result());
    const QString fileName = QFileInfo(file).fileName();
    QString question = QCoreApplication::translate(
        "ModuleCommands", "Записать прошивку %1 (версия %2) в модуль %3 (версия %4)?")
                           .arg(fileName, fileVersion, state.serial, versionBefore);
    SignatureWords::warnIfUnsigned(firmware.signature(), file);
    // One question for both: the write, and the car database it takes with it.
    carDatabaseToldOf = !firmware.facts().carDatabase();
    if (carDatabaseToldOf) {
        const QString warning = FirmwareTexts::noCarDatabaseTitle() + QLatin1Char('\n')
            + FirmwareTexts::noCarDatabaseExplanation(fileName);
        if (request.yes)
            CliOutput::note(warning);
        question = warning + QLatin1Char('\n') + question;
    }
    const Confirmation::Answer answer = Confirmation::ask(request.yes, question);
    if (answer != Confirmation::Answer::Yes) {
        const QString notWritten
            = QCoreApplication::translate("ModuleCommands", "Прошивка не записана.");
        operations.recordFirmware(refusal(notWritten), firmware);
        return Confirmation::refuse(answer, question, notWritten);
    }

    progress
        = ProgressBar::onStderr(QCoreApplication::translate("ModuleCommands", "Запись прошивки"));
    const OperationOutcome written = operations.writeFirmware(firmware);
    progress.reset();
    tellBackup(written);
    // A version other than the file's is reported below, with the document: the module was
    // written all the same.
    if (const auto cut = CutWrite::failure(written, modulePath, state.serial))
        return CliOutput::fail(cut->code, cut->kind, cut->message);
    if (!written.ok() && written.failure != OperationOutcome::Failure::Verify)
        return report(written);

    std::optional<bool> changed;
    if (!written.versionAfter.isEmpty())
        changed = operations.changedSinceFirmwareWrite();
    if (changed.value_or(false))
        CliOutput::note(QCoreApplication::translate("ModuleCommands",
            "Настройки модуля после записи прошивки отличаются от "
            "резервной копии. Вернуть их: tarsvind-cli restore %1")
                            .arg(written.backupPath));
    const QString versionAfter = written.versionAfter;
    QJsonObject document { { "serial", state.serial }, { "identifier", state.identifier },
        { "versionBefore", versionBefore },
        { "versionAfter", versionAfter.isEmpty() ? QJsonValue() : QJsonValue(versionAfter) },
        { "fileVersion", fileVersion },
        { "versionMatches",
            written.versionMatches ? QJsonValue(*written.versionMatches) : QJsonValue() },
        { "file", QFileInfo(file).absoluteFilePath() }, { "backup", written.backupPath },
        { "noBackup", written.noBackup },
        { "settingsChanged", changed ? QJsonValue(*changed) : QJsonValue() },
        { "signature", SignatureWords::json(firmware.signature()) } };
    ExitCode code = flashOutcome(written);
    if (code == ExitCode::Done && preset)
        code = configureAfterFlash(document, *preset);
    if (code != ExitCode::Done)
        document.insert("error", CliOutput::errorDocument(code, int(code)).value("error"));
    // A version other than the file's is no success to print: the module was written, and what
    // it runs is not what was asked for.
    const QString told = written.failure == OperationOutcome::Failure::Verify
        ? QCoreApplication::translate(
            "ModuleCommands", "Прошивка не подтверждена: %1 -> %2, у файла версия %3")
              .arg(versionBefore, versionAfter, fileVersion)
        : QCoreApplication::translate("ModuleCommands", "Прошивка записана: %1 -> %2")
              .arg(versionBefore, versionAfter.isEmpty() ? QStringLiteral("?") : versionAfter);
    output.result(document, told);
    return code;
}

// The module was written; what it reports afterwards decides: another version than the file's
// is said as a warning and fails the command, a module that did not answer fails it too.
ExitCode FlashCommand::flashOutcome(const OperationOutcome& written)
{
    if (!written.ok())
        return report(written);
    if (written.versionAfter.isEmpty())
        return CliOutput::fail(ExitCode::ModuleFailed, QStringLiteral("module-failed"),
            QCoreApplication::translate("ModuleCommands",
                "Модуль не ответил после записи: его версия прошивки не проверена."));
    return ExitCode::Done;
}

// Before anything is erased: the preset against the car database the module will hold once the
// file is in, on the page it holds now. A preset that cannot go on refuses the whole job, and the
// journal says the firmware write was refused and why.
std::optional<ExitCode> FlashCommand::planPreset(
    const Preset& preset, const CheckedFirmware& firmware)
{
    const PresetSetup::Outcome planned = PresetSetup::checkBeforeFirmware(connection.operations(),
        connection.state(), preset, FirmwareCarDatabase::offersOf(firmware.image()));
    if (planned.result == PresetSetup::Result::Planned)
        return std::nullopt;
    if (planned.result == PresetSetup::Result::Failed)
        return report(planned.outcome);
    connection.operations().recordFirmware(planned.refusal(), firmware);
    return PresetWords::fail(planned);
}

// The firmware is in; the preset was planned before it was written. What can still fail here
// (the module, the read-back) leaves the module flashed but not configured: a status of its own.
ExitCode FlashCommand::configureAfterFlash(QJsonObject& document, const Preset& preset)
{
    progress = ProgressBar::onStderr(
        QCoreApplication::translate("ModuleCommands", "Чтение базы автомобилей"));
    const PresetSetup::Outcome configured
        = PresetSetup::configure(connection.operations(), connection.state(), preset);
    progress.reset();
    PresetWords::addOutcome(document, preset, configured);
    if (!configured.ok())
        return CliOutput::fail(ExitCode::NotConfigured, QStringLiteral("not-configured"),
            PresetWords::notConfiguredText(configured, preset.name, connection.state().serial));
    CliOutput::note(configured.text());
    return ExitCode::Done;
}
