/*
 * Base of the commands that work on one module. runOn opens a connection with hooks that relay
 * progress, car records and confirmation questions, identifies the module, tells of writes that
 * never ended, and then either refuses a bad firmware file or calls perform. The hooks keep the
 * last question and answer, which report uses to turn a declined operation into the matching exit
 * code and text. readModule and readAll fill the connection's state and the database, from which
 * settingsJson and settingsText describe the module's car and its settings.
 */
#include "modulecommand.h"

#include "cutwrite.h"
#include "deviceinfo.h"
#include "firmwarewords.h"
#include "interruptwatch.h"
#include "outcomereport.h"
#include "protocolcodes.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsoffer.h"
#include "texttable.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

ModuleCommand::ModuleCommand(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

const quint8* ModuleCommand::pageBytes(const QByteArray& page)
{
    // Views the page as unsigned bytes for SettingsBlock; the pointer holds only while the page is
    // not changed.
    return reinterpret_cast<const quint8*>(page.constData());
}

OperationOutcome ModuleCommand::refusal(const QString& text)
{
    // A refusal is a Declined outcome carrying its text, so refuseWrite can journal a refused
    // write with its reason.
    OperationOutcome outcome;
    outcome.failure = OperationOutcome::Failure::Declined;
    outcome.text = text;
    return outcome;
}

ModuleOperations::Hooks ModuleCommand::hooks()
{
    ModuleOperations::Hooks hooks;
    // Each group handed over is kept in database, which groupOf later searches.
    hooks.carData = [this](CarData* group) { database.emplace_back(group); };
    hooks.progress = [this](quint8, qint32 percent) {
        if (progress)
            progress->update(int(percent));
    };
    hooks.confirm = [this](const QString& text, const QString& infText) {
        // The question and the answer are kept for report, which needs them when the operation
        // comes back declined.
        lastQuestion = text + QLatin1Char('\n') + infText;
        lastAnswer = Confirmation::ask(request.yes, lastQuestion);
        return lastAnswer == Confirmation::Answer::Yes;
    };
    // Said aloud with --yes too: the user must know that nothing can bring the page back.
    // Asked once: `flash --preset` writes the same page that has no backup a second time.
    hooks.withoutBackup = [this](const QString& text, const QString& infText) {
        // Once the user has agreed, a later ask in the same command is answered yes without a
        // question.
        if (goneOnWithoutBackup)
            return true;
        // The bar is ended first, so the question is not drawn over a progress line.
        if (progress)
            progress->finish();
        lastQuestion = text + QLatin1Char('\n') + infText;
        // With --yes the text is still printed as a note before Confirmation answers for the user.
        if (request.yes)
            CliOutput::note(lastQuestion);
        lastAnswer = Confirmation::ask(request.yes, lastQuestion);
        goneOnWithoutBackup = lastAnswer == Confirmation::Answer::Yes;
        return goneOnWithoutBackup;
    };
    hooks.withoutCarDatabase = [this](const QString& text, const QString& infText) {
        // When carDatabaseToldOf is set, no question is asked and the write goes on.
        if (carDatabaseToldOf)
            return true;
        lastQuestion = text + QLatin1Char('\n') + infText;
        if (request.yes)
            CliOutput::note(lastQuestion);
        lastAnswer = Confirmation::ask(request.yes, lastQuestion);
        return lastAnswer == Confirmation::Answer::Yes;
    };
    hooks.cancelled = InterruptWatch::interrupted;
    return hooks;
}

ExitCode ModuleCommand::runOn(
    const ModuleBus::Module& module, const std::optional<CliOutput::Failure>& problem)
{
    devicePath = QString::fromLocal8Bit(module.path);
    modulePath = module.path;
    // A failure to open ends the command before anything is read or journalled.
    if (const auto failed = connection.open(module.path, hooks()))
        return CliOutput::fail(failed->code, failed->kind, failed->message);
    ModuleOperations& operations = connection.operations();
    // Reads made while identifying are journalled only when identifying is itself the command's
    // read; journalling is turned off again before perform.
    operations.setJournalReads(identifyingIsTheRead());
    const OperationOutcome identified = operations.info();
    if (!identified.ok())
        return report(identified);
    operations.setJournalReads(false);
    tellInterrupted(identified);
    recovery = identified.recovery;
    for (const Result& report : identified.reports) {
        // functionality comes from the DoneInfo report, and without one it keeps its earlier
        // value.
        if (report.cmd == DoneInfo)
            functionality = DeviceInfo::functionality(report.data);
    }
    // A problem with the file is refused only after identification, so the refusal is journalled
    // on this module's connection.
    if (problem)
        return refuseFile(*problem);

    return perform();
}

ExitCode ModuleCommand::refuseFile(const CliOutput::Failure& problem)
{
    return refuseWrite(JournalEntry::Operation::FirmwareWrite, problem.code, problem.kind,
        problem.message, request.file);
}

ExitCode ModuleCommand::report(const OperationOutcome& outcome)
{
    progress.reset();
    // A decline with nobody to ask, because there is no terminal and no --yes, becomes a Usage
    // error that names the question.
    if (outcome.failure == OperationOutcome::Failure::Declined
        && lastAnswer == Confirmation::Answer::NobodyToAsk)
        return CliOutput::fail(ExitCode::Usage, QStringLiteral("no-terminal"),
            Confirmation::cannotAskText(lastQuestion));
    // A stop during the question is told with the question and the operation's own text.
    if (outcome.failure == OperationOutcome::Failure::Declined
        && lastAnswer == Confirmation::Answer::Interrupted)
        return Confirmation::refuse(lastAnswer, lastQuestion, OutcomeReport::text(outcome));
    // A missing settings page gets the advice to write the page anew before repeating the restore.
    if (outcome.failure == OperationOutcome::Failure::NoPage)
        return CliOutput::fail(OutcomeReport::exitCode(outcome), OutcomeReport::kind(outcome),
            OutcomeReport::text(outcome) + QLatin1Char('\n')
                + QCoreApplication::translate("ModuleCommands",
                    "Запишите страницу заново: tarsvind-cli set --car НОМЕР (список автомобилей: "
                    "tarsvind-cli cars), затем повторите восстановление."));
    if (outcome.failure == OperationOutcome::Failure::FileRefused)
        return CliOutput::fail(OutcomeReport::exitCode(outcome), FirmwareWords::kind(outcome),
            OutcomeReport::text(outcome));
    // When CutWrite::lost judges the outcome a write cut on this module, its failure is told;
    // otherwise OutcomeReport decides the code and text.
    if (const auto lost = CutWrite::lost(outcome, modulePath, connection.state().serial))
        return CliOutput::fail(lost->code, lost->kind, lost->message);
    return OutcomeReport::report(outcome);
}

ExitCode ModuleCommand::refuseWrite(JournalEntry::Operation operation, ExitCode code,
    const QString& kind, const QString& text, const QString& file)
{
    progress.reset();
    // The refusal is journalled with the file before the failure is printed.
    connection.operations().record(operation, refusal(text), file);
    return CliOutput::fail(code, kind, text);
}

// A cut firmware write is told with what to do about it; other writes that never ended, as
// they were.
void ModuleCommand::tellInterrupted(const OperationOutcome& identified)
{
    if (identified.recovery)
        FirmwareWords::tellRecovery(*identified.recovery);
    for (const JournalEntry& entry : identified.interrupted) {
        // The entry already told as the recovery is skipped, so the same write is not told twice.
        if (identified.recovery && entry.id == identified.recovery->write.id)
            continue;
        CliOutput::note(SessionTexts::interruptedTitle() + QLatin1Char('\n')
            + SessionTexts::interruptedText(SessionTexts::operationText(entry.operation),
                entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                entry.firmwareFile, entry.backupPath));
    }
}

// What every command that writes to the module adds to its document: the backup taken before
// the write, and whether the write went on without one.
void ModuleCommand::addBackup(QJsonObject& document, const OperationOutcome& outcome)
{
    document.insert("backup", outcome.backupPath);
    document.insert("noBackup", outcome.noBackup);
}

void ModuleCommand::tellBackup(const OperationOutcome& outcome)
{
    if (!outcome.backupPath.isEmpty())
        CliOutput::note(QCoreApplication::translate("ModuleCommands", "Резервная копия: %1")
                            .arg(outcome.backupPath));
    else if (outcome.noBackup)
        CliOutput::note(QCoreApplication::translate("ModuleCommands",
            "Резервная копия не сделана: у модуля нет страницы настроек, "
            "которую можно сохранить."));
}

OperationOutcome ModuleCommand::readModule()
{
    progress = ProgressBar::onStderr(
        QCoreApplication::translate("ModuleCommands", "Чтение базы автомобилей"));
    // The car database and the settings come in one read; the bar is dropped right after, so later
    // messages do not mix with it.
    const OperationOutcome read
        = connection.operations().readSettings(DatabaseFunction | SettingsFunction);
    progress.reset();
    // The read's backup path is kept in pageBackup.
    pageBackup = read.backupPath;
    return read;
}

ExitCode ModuleCommand::readAll(bool damagedRefused)
{
    // A module whose state marks its settings unreadable is refused before any read.
    if (!connection.state().settingsReadable)
        return CliOutput::fail(ExitCode::ModuleFailed, QStringLiteral("settings-unreadable"),
            QCoreApplication::translate("ModuleCommands",
                "Настройки этого модуля не читаются: сначала запишите в него прошивку."));
    const OperationOutcome read = readModule();
    if (!read.ok())
        return report(read);
    // An erased or damaged page names no car and no settings: showing it would pass garbage off
    // as the module's settings. `set` writes such a page anew.
    if (damagedRefused && !SettingsBlock::isIntact(connection.state().page))
        return CliOutput::fail(ExitCode::ModuleFailed, QStringLiteral("page-damaged"),
            QCoreApplication::translate("ModuleCommands",
                "Страница настроек модуля повреждена или стёрта. Запишите её заново: "
                "tarsvind-cli set --car НОМЕР (список автомобилей: tarsvind-cli cars)."));
    return ExitCode::Done;
}

const CarData* ModuleCommand::groupOf(quint16 car) const
{
    for (const auto& group : database) {
        // Each group lists up to maxCars numbers, ended early by a zero; the first group that
        // lists the car wins, and a car in no group gives null.
        for (int k = 0; k < CarData::maxCars && group->numbers[k] != 0; ++k) {
            if (group->numbers[k] == car)
                return group.get();
        }
    }
    return nullptr;
}

QJsonObject ModuleCommand::settingsJson() const
{
    const ModuleState& state = connection.state();
    const quint16 car = SettingsBlock::carNumber(pageBytes(state.page));
    // Without a group, every setting is reported as not offered.
    const CarData* group = groupOf(car);
    const QStringList names = SettingsBlock::settingNames();
    QJsonArray settings;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        // Indexes are one-based in the document: k = 0 is index 1.
        settings.append(QJsonObject { { "index", k + 1 }, { "name", names[k] },
            { "on", SettingsBlock::isOn(pageBytes(state.page), k) },
            { "offered", group && SettingsOffer::switchable(k, group->status, group->control) } });
    }
    return QJsonObject { { "car",
                             QJsonObject { { "number", car }, { "name", state.carName(car) } } },
        { "settings", settings } };
}

QString ModuleCommand::settingsText() const
{
    const QJsonObject document = settingsJson();
    const QJsonObject car = document.value("car").toObject();
    // The document names the settings as backups do; the table speaks the user's language.
    const QStringList titles = SettingsBlock::settingTitles();
    using Align = TextTable::Align;
    TextTable table({ Align::Right, Align::Left, Align::Left });
    for (const QJsonValue& value : document.value("settings").toArray()) {
        const QJsonObject setting = value.toObject();
        // Titles are looked up by index minus one; value() gives an empty title for an index out
        // of range.
        table.add({ QString::number(setting.value("index").toInt()),
            setting.value("on").toBool() ? QCoreApplication::translate("ModuleCommands", "вкл")
                                         : QCoreApplication::translate("ModuleCommands", "выкл"),
            titles.value(setting.value("index").toInt() - 1)
                + (setting.value("offered").toBool()
                        ? QString()
                        : QCoreApplication::translate("ModuleCommands", " (недоступна)")) });
    }
    // A car without a name is its number alone, with nothing trailing.
    return QCoreApplication::translate("ModuleCommands", "Автомобиль: %1 %2")
               .arg(car.value("number").toInt())
               .arg(car.value("name").toString())
               .trimmed()
        + QLatin1Char('\n') + table.text();
}
