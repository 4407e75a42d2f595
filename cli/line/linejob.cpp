/*
 * Applies one run's firmware, preset and car-database offers to single modules. prepare() and
 * confirm() are static checks made once per run. run() then takes one module through open,
 * identify, the optional accept filter, load, version gate, preset plan, write, post-write check
 * and optional configure, filling a Result. The Result's json() and text() make that module's
 * output. flash --all calls run() from several threads at once on one job.
 */
#include "linejob.h"

#include "clioutput.h"
#include "confirmation.h"
#include "cutwrite.h"
#include "firmwarecardatabase.h"
#include "firmwarefacts.h"
#include "firmwaretexts.h"
#include "firmwarewords.h"
#include "interruptwatch.h"
#include "moduleconnection.h"
#include "outcomereport.h"
#include "presetwords.h"
#include "sessiontexts.h"
#include "signaturewords.h"
#include "versiongate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QStringList>

// Uses the module's serial once it is identified, then the USB serial, then the device path.
QString LineJob::Result::name() const
{
    if (!serial.isEmpty())
        return serial;
    return usbSerial.isEmpty() ? QString::fromLocal8Bit(path) : usbSerial;
}

// The one-line headline, when a failure has one, is preferred over the error text.
QString LineJob::Result::failureText() const { return headline.isEmpty() ? error : headline; }

QJsonObject LineJob::Result::json() const
{
    // Empty versionAfter, kind, backup and error become JSON null; serial and versionBefore stay
    // strings even when empty.
    QJsonObject line { { "path", QString::fromLocal8Bit(path) }, { "serial", serial },
        { "usbSerial", usbSerial }, { "versionBefore", versionBefore },
        { "versionAfter", versionAfter.isEmpty() ? QJsonValue() : QJsonValue(versionAfter) },
        { "result", ok() ? QStringLiteral("ok") : QStringLiteral("failed") },
        { "exitCode", int(code) }, { "kind", kind.isEmpty() ? QJsonValue() : QJsonValue(kind) },
        { "flashed", flashed }, { "noBackup", noBackup },
        { "backup", backup.isEmpty() ? QJsonValue() : QJsonValue(backup) },
        { "settingsChanged", settingsChanged ? QJsonValue(*settingsChanged) : QJsonValue() },
        { "error", error.isEmpty() ? QJsonValue() : QJsonValue(error) } };
    if (configured) {
        QJsonArray leftOut;
        // leftOut indices are zero-based and are written one-based: 0 becomes 1.
        for (int k : configured->plan ? configured->plan->leftOut() : QList<int>())
            leftOut.append(k + 1);
        line.insert("presetWritten", configured->result == PresetSetup::Result::Written);
        line.insert("leftOut", leftOut);
    }
    return line;
}

QString LineJob::Result::text() const
{
    QStringList notes;
    // The module's own line says its page was rebuilt: the no-backup note before it may have
    // scrolled away among other modules' lines by the end of the run.
    if (ok() && configured && configured->anew
        && configured->result == PresetSetup::Result::Written)
        notes << QCoreApplication::translate(
            "LineJob", "страница настроек была стёрта или повреждена: записана заново");
    // Notes are added only to a successful line.
    if (ok() && configured && configured->plan && !configured->plan->leftOutText().isEmpty())
        notes << configured->plan->leftOutText();
    const QString before = versionBefore.isEmpty() ? QStringLiteral("?") : versionBefore;
    // Shows "before -> after" only when a write was attempted, for example "1.2 -> 1.3"; an
    // unknown side shows "?".
    const QString versions = writeAsked
        ? QStringLiteral("%1 -> %2")
              .arg(before, versionAfter.isEmpty() ? QStringLiteral("?") : versionAfter)
        : before;
    // Tab-separated fields: serial, versions, outcome, then the notes. Newlines in the failure
    // text become spaces, so each module stays on one line.
    return QStringLiteral("%1\t%2\t%3")
               .arg(serial.isEmpty() ? QStringLiteral("?") : serial, versions,
                   ok() ? QCoreApplication::translate("LineJob", "успешно")
                        : QCoreApplication::translate("LineJob", "ошибка: %1")
                              .arg(QString(failureText()).replace('\n', ' ')))
        + (notes.isEmpty() ? QString() : QLatin1Char('\t') + notes.join(QLatin1Char('\t')));
}

// The base Report ignores identification and progress; note() goes to CliOutput.
void LineJob::Report::identified(const QString&) { }

void LineJob::Report::progress(int) { }

void LineJob::Report::note(const QString& text) { CliOutput::note(text); }

LineJob::LineJob(const CliRequest& request, CheckedFirmware firmware, std::optional<Preset> preset)
    : request(request)
    , firmware(std::move(firmware))
    , preset(std::move(preset))
{
    // Car-database offers are computed from the image only when a preset is to be applied.
    if (this->preset)
        database = FirmwareCarDatabase::offersOf(this->firmware.image());
}

std::optional<ExitCode> LineJob::prepare(
    const CliRequest& request, CheckedFirmware& firmware, std::optional<Preset>& preset)
{
    // An empty optional means go on, with firmware (and preset, if named) filled in. A file
    // problem or an unresolved preset returns its exit code. An unsigned file only warns.
    firmware = CheckedFirmware::read(request.file);
    if (const auto problem = FirmwareWords::fileProblem(firmware, request.file))
        return CliOutput::fail(problem->code, problem->kind, problem->message);
    SignatureWords::warnIfUnsigned(firmware.signature(), request.file);
    if (request.preset.isEmpty())
        return std::nullopt;
    ExitCode code = ExitCode::Done;
    preset = PresetWords::resolve(request.preset, &code);
    if (!preset)
        return code;
    return std::nullopt;
}

std::optional<ExitCode> LineJob::confirm(
    const CliRequest& request, const CheckedFirmware& firmware, const QString& question)
{
    QString asked = question;
    // The erase takes every module's car database: said once, for the whole run.
    if (!firmware.facts().carDatabase()) {
        const QString warning = FirmwareTexts::noCarDatabaseTitle() + QLatin1Char('\n')
            + FirmwareTexts::noCarDatabaseExplanation(QFileInfo(request.file).fileName());
        if (request.yes)
            CliOutput::note(warning);
        asked = warning + QLatin1Char('\n') + question;
    }
    const Confirmation::Answer answer = Confirmation::ask(request.yes, asked);
    if (answer == Confirmation::Answer::Yes)
        return std::nullopt;
    // A refusal returns the exit code Confirmation::refuse gives for that answer.
    return Confirmation::refuse(
        answer, asked, QCoreApplication::translate("LineJob", "Прошивка не записана."));
}

LineJob::Result LineJob::run(const ModuleBus::Module& module, Report& report,
    const std::function<bool(const QString& serial)>& accept) const
{
    const QByteArray& path = module.path;
    Result result;
    result.path = path;
    result.usbSerial = module.usbSerial;
    // Returns a copy of result, so whatever was filled in before the failure (serial, versions,
    // backup) goes out with it.
    const auto failed = [&result](ExitCode code, const QString& kind, const QString& error) {
        result.code = code;
        result.kind = kind;
        result.error = OperationOutcome::oneLine(error);
        return result;
    };
    const auto failedWith = [&failed, &result](const OperationOutcome& outcome) {
        // headline and explanation are set only when the outcome has both; LineFailures prints the
        // explanation once per run.
        if (!outcome.title.isEmpty() && !outcome.text.isEmpty()) {
            result.headline = QString(outcome.title).replace(QLatin1Char('\n'), QLatin1Char(' '));
            result.explanation = outcome.text;
        }
        // A refused file takes its kind from FirmwareWords; every other failure takes it from
        // OutcomeReport.
        return failed(OutcomeReport::exitCode(outcome),
            outcome.failure == OperationOutcome::Failure::FileRefused
                ? FirmwareWords::kind(outcome)
                : OutcomeReport::kind(outcome),
            outcome.errorLine());
    };

    ModuleOperations::Hooks hooks;
    hooks.progress = [&report](quint8, qint32 percent) { report.progress(int(percent)); };
    // The run was confirmed for every module; one that has no page to keep is said aloud.
    hooks.withoutBackup = [&report, &result](const QString& text, const QString& infText) {
        report.note(result.name() + QStringLiteral(": ") + text + QLatin1Char('\n')
            + infText.section('\n', 0, 0));
        // The same answer, go on, is given for every module.
        return true;
    };
    // A stop before this module's write leaves it as it is; one during the write lets it end.
    hooks.cancelled = InterruptWatch::interrupted;
    // The run was asked about a file without a car database once, for every module.
    hooks.withoutCarDatabase = [](const QString&, const QString&) { return true; };
    ModuleConnection connection;
    // Failing here leaves serial empty, so name() falls back to the USB serial or the path.
    if (const auto refused = connection.open(path, hooks))
        return failed(refused->code, refused->kind, refused->message);
    ModuleOperations& operations = connection.operations();
    operations.setJournalReads(false);
    const ModuleState& state = connection.state();
    const OperationOutcome identified = operations.info();
    if (!identified.ok())
        return failedWith(identified);
    // Serial and version are kept before any later step can fail, so failure lines name the
    // module.
    result.serial = state.serial;
    result.versionBefore = state.firmwareVersion;
    report.identified(state.serial);
    for (const JournalEntry& entry : identified.interrupted)
        report.note(SessionTexts::interruptedTitle() + QLatin1Char('\n')
            + SessionTexts::interruptedText(SessionTexts::operationText(entry.operation),
                entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                entry.firmwareFile, entry.backupPath));
    // Checked after identification and before loading, so a refused module has nothing written;
    // its kind marks it as AlreadyWritten for the caller.
    if (accept && !accept(state.serial))
        return failed(ExitCode::Usage, QString::fromLatin1(AlreadyWritten),
            QCoreApplication::translate(
                "LineJob", "Модуль %1 уже прошит в этом сеансе: отключите его.")
                .arg(state.serial));

    // The firmware.
    const OperationOutcome loaded = operations.loadFirmware(firmware);
    if (!loaded.ok()) {
        operations.recordFirmware(loaded, firmware);
        return failedWith(loaded);
    }
    // The version gate uses the version read before the write and refuses with FileRefused.
    if (const auto step = VersionGate::check(request, state.firmwareVersion, firmware.facts()))
        return failed(ExitCode::FileRefused, step->kind, step->message);
    // The preset, planned before anything is erased: one that cannot go on writes nothing.
    if (preset) {
        const PresetSetup::Outcome planned
            = PresetSetup::checkBeforeFirmware(operations, state, *preset, database);
        if (planned.result == PresetSetup::Result::Failed)
            return failedWith(planned.outcome);
        // Any result other than Failed or Planned is a refusal: it is recorded against the
        // firmware and ends the module with PresetWords' exit code and kind.
        if (planned.result != PresetSetup::Result::Planned) {
            operations.recordFirmware(planned.refusal(), firmware);
            return failed(
                PresetWords::exitCode(planned), PresetWords::kind(planned), planned.text());
        }
    }
    const OperationOutcome written = operations.writeFirmware(firmware);
    // True when the write succeeded, was cut, or a version came back; text() then shows "before ->
    // after".
    result.writeAsked = written.ok() || written.firmwareCut || !written.versionAfter.isEmpty();
    result.noBackup = written.noBackup;
    result.backup = written.backupPath;
    result.versionAfter = written.versionAfter;
    // A cut write is handled before any other failure. Its message is split into a first-line
    // headline and an explanation made of the rest.
    if (const auto cut = CutWrite::failure(written, path, result.name(), request.each)) {
        result.headline = cut->message.section(QLatin1Char('\n'), 0, 0);
        result.explanation = cut->message.section(QLatin1Char('\n'), 1);
        return failed(cut->code, cut->kind, cut->message);
    }
    // A version other than the file's is the module's own word: the line fails with it.
    if (!written.ok())
        return failedWith(written);
    // A write that reported success but no version afterwards still fails as ModuleFailed.
    if (written.versionAfter.isEmpty())
        return failed(ExitCode::ModuleFailed, QStringLiteral("module-failed"),
            QCoreApplication::translate(
                "LineJob", "модуль не ответил после записи: версия не проверена"));
    // flashed is set only here, so a later preset failure keeps it true; flash --all then shows
    // "flashed, preset not applied".
    result.flashed = true;
    result.settingsChanged = operations.changedSinceFirmwareWrite();
    if (preset)
        configure(operations, state, result);
    return result;
}

// Flashed, then configured as planned before the write: the firmware is in whatever happens
// here, and a preset that did not go on after all is a status of its own.
void LineJob::configure(
    ModuleOperations& operations, const ModuleState& state, Result& result) const
{
    // On failure the module keeps flashed but gets NotConfigured, with the message folded onto one
    // line and its whitespace simplified.
    result.configured = PresetSetup::configure(operations, state, *preset);
    if (result.configured->ok())
        return;
    result.code = ExitCode::NotConfigured;
    result.kind = QStringLiteral("not-configured");
    result.error = PresetWords::notConfiguredText(*result.configured, preset->name, state.serial)
                       .replace(QLatin1Char('\n'), QLatin1Char(' '))
                       .simplified();
}
