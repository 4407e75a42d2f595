#include "modulecommands.h"

#include "backupfile.h"
#include "backupformat.h"
#include "backupstore.h"
#include "carfunctions.h"
#include "cutwrite.h"
#include "deviceinfo.h"
#include "filename.h"
#include "firmwarecardatabase.h"
#include "firmwarecheck.h"
#include "firmwarecommands.h"
#include "firmwarefacts.h"
#include "firmwareimageparser.h"
#include "firmwaretexts.h"
#include "interruptwatch.h"
#include "modulebus.h"
#include "outcomereport.h"
#include "outputfile.h"
#include "presetcommands.h"
#include "presetplan.h"
#include "presetsetup.h"
#include "protocolcodes.h"
#include "reportcommand.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsdefaults.h"
#include "settingsoffer.h"
#include "settingsreader.h"
#include "terminal.h"
#include "texttable.h"
#include "versiongate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QStringList>

namespace {

constexpr quint8 FirmwareFunction = 1;
constexpr quint8 DatabaseFunction = 2;
constexpr quint8 SettingsFunction = 4;
constexpr quint8 ReadBoth = DatabaseFunction | SettingsFunction;

const quint8* bytes(const QByteArray& page)
{
    return reinterpret_cast<const quint8*>(page.constData());
}

QString yesNo(bool value)
{
    return value ? QCoreApplication::translate("ModuleCommands", "да")
                 : QCoreApplication::translate("ModuleCommands", "нет");
}

// The document names functions as the screens' Russian source does, in every language, like the
// settings; a code this program does not know has a null name.
QJsonArray functionsJson(
    CarFunctions::Kind kind, const QList<quint8>& codes, const QList<QString>& comments)
{
    QJsonArray functions;
    for (int k = 0; k < codes.size(); ++k) {
        const QString name = CarFunctions::name(kind, codes[k], CarFunctions::Naming::Source);
        functions.append(QJsonObject { { "code", codes[k] },
            { "name", name.isEmpty() ? QJsonValue() : QJsonValue(name) },
            { "comment", k < comments.size() ? comments[k] : QString() } });
    }
    return functions;
}

QString functionsText(CarFunctions::Kind kind, const QList<quint8>& codes)
{
    QStringList texts;
    for (quint8 code : codes) {
        const QString name = CarFunctions::name(kind, code);
        texts << (name.isEmpty()
                ? QCoreApplication::translate("ModuleCommands", "функция %1").arg(code)
                : name);
    }
    return texts.isEmpty() ? QStringLiteral("-") : texts.join(QStringLiteral(", "));
}

// The settings (1..14) a change asked for left as the module holds them.
QJsonArray leftOutJson(const PresetPlan& plan)
{
    QJsonArray numbers;
    for (int k : plan.leftOut())
        numbers.append(k + 1);
    return numbers;
}

OperationOutcome refusal(const QString& text)
{
    OperationOutcome outcome;
    outcome.failure = OperationOutcome::Failure::Declined;
    outcome.text = text;
    return outcome;
}

} // namespace

ModuleCommands::ModuleCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

ModuleOperations::Hooks ModuleCommands::hooks()
{
    ModuleOperations::Hooks hooks;
    hooks.carData = [this](CarData* group) { database.emplace_back(group); };
    hooks.progress = [this](quint8, qint32 percent) {
        if (progress)
            progress->update(int(percent));
    };
    hooks.confirm = [this](const QString& text, const QString& infText) {
        lastQuestion = text + QLatin1Char('\n') + infText;
        lastAnswer = Confirmation::ask(request.yes, lastQuestion);
        return lastAnswer == Confirmation::Answer::Yes;
    };
    // Said aloud with --yes too: the user must know that nothing can bring the page back.
    // Asked once: `flash --preset` writes the same page that has no backup a second time.
    hooks.withoutBackup = [this](const QString& text, const QString& infText) {
        if (goneOnWithoutBackup)
            return true;
        if (progress)
            progress->finish();
        lastQuestion = text + QLatin1Char('\n') + infText;
        if (request.yes)
            CliOutput::note(lastQuestion);
        lastAnswer = Confirmation::ask(request.yes, lastQuestion);
        goneOnWithoutBackup = lastAnswer == Confirmation::Answer::Yes;
        return goneOnWithoutBackup;
    };
    hooks.withoutCarDatabase = [this](const QString& text, const QString& infText) {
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

std::optional<QString> ModuleCommands::unreadable(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && QFileInfo(path).isFile())
        return std::nullopt;
    return QCoreApplication::translate("ModuleCommands", "Файл %1 не читается: %2")
        .arg(path,
            file.errorString().isEmpty() || QFileInfo(path).isDir()
                ? QCoreApplication::translate("ModuleCommands", "это не файл")
                : file.errorString());
}

std::optional<CliOutput::Failure> ModuleCommands::firmwareFileProblem(
    const CheckedFirmware& firmware, const QString& path)
{
    const FirmwareFacts& facts = firmware.facts();
    if (facts.problem == FirmwareFacts::Problem::TooLarge)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            FirmwareCommands::tooLargeText(path, facts.size) };
    if (facts.problem == FirmwareFacts::Problem::Unreadable)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-unreadable"),
            QCoreApplication::translate("ModuleCommands", "Файл %1 не читается: %2")
                .arg(path, facts.reason) };
    // Cut short is what the file is, whatever its trailer says: told as `check` tells it.
    if (facts.problem == FirmwareFacts::Problem::Malformed)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            FirmwareCommands::malformedText() };
    if (!facts.crcValid)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("bad-crc"),
            SessionTexts::badCrcTitle() + QLatin1Char('\n') + SessionTexts::chooseAnotherFile() };
    const Result loaded = FirmwareImageParser::report(firmware.image());
    if (loaded.error != ResultOk)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-refused"),
            SessionTexts::errorTitle() + QLatin1Char('\n')
                + SessionTexts::failure(loaded.cmd, loaded.error) };
    return std::nullopt;
}

QString ModuleCommands::firmwareKind(const OperationOutcome& outcome)
{
    if (outcome.title == SessionTexts::otherDeviceTitle())
        return QStringLiteral("other-device");
    if (outcome.title == SessionTexts::badCrcTitle())
        return QStringLiteral("bad-crc");
    return OutcomeReport::kind(outcome);
}

// Judged before the module is waited for: a file that cannot be taken is said at once, not after
// the module came.
std::optional<CliOutput::Failure> ModuleCommands::fileProblem()
{
    switch (request.command) {
    case CliRequest::Command::Flash:
        // The library's file is chosen once the module is known, and judged then.
        if (request.latest || request.resume)
            return std::nullopt;
        namedFirmware = CheckedFirmware::read(request.file);
        return firmwareFileProblem(*namedFirmware, request.file);
    case CliRequest::Command::Restore: {
        // Read once: what is judged now is what is put back, whatever the file holds later.
        namedBackup = BackupFile::read(request.file);
        const BackupReading& reading = *namedBackup;
        if (reading.ok())
            return std::nullopt;
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("backup-refused"),
            SessionTexts::backupRefusedTitle() + QLatin1Char('\n') + reading.message };
    }
    case CliRequest::Command::Backup:
        if (request.file.isEmpty() || OutputFile::isFolder(request.file))
            return std::nullopt;
        return OutputFile(request.file, request.yes || request.force)
            .allowed(QCoreApplication::translate("ModuleCommands", "Резервная копия не записана."));
    default:
        return std::nullopt;
    }
}

ExitCode ModuleCommands::run()
{
    // The preset, like the files, is read once before the module is waited for: what the job
    // writes is what it was given, whatever the file holds by the time the module comes.
    if (!request.preset.isEmpty()) {
        ExitCode refused = ExitCode::Done;
        namedPreset = PresetCommands::resolve(request.preset, &refused);
        if (!namedPreset)
            return refused;
    }
    const std::optional<CliOutput::Failure> problem = fileProblem();
    // A file refused for its own sake is not worth waiting for a module: it is told now, and
    // journalled as a refused write only when its module is there already.
    const bool journalled = request.command != CliRequest::Command::Backup;
    const ModuleBus::Choice choice = ModuleBus::choose({ request.path, request.serial },
        problem ? std::nullopt : request.waitSeconds, InterruptWatch::interrupted,
        [](const ModuleBus::Module& module) { return ModuleConnection::serialOf(module.path); });
    if (problem && (!choice.module || !journalled))
        return CliOutput::fail(problem->code, problem->kind, problem->message);
    if (!choice.module)
        return InterruptWatch::interrupted()
            ? CliOutput::fail(ExitCode::Interrupted, QStringLiteral("interrupted"), choice.error)
            : CliOutput::fail(choice.code, choice.kind, choice.error);
    const ExitCode code = runOn(*choice.module, problem);
    // A stop asked for while a command read or wrote: what it did is done and said; its status
    // says it was stopped.
    return code == ExitCode::Done && InterruptWatch::interrupted() ? ExitCode::Interrupted : code;
}

ExitCode ModuleCommands::runOn(
    const ModuleBus::Module& module, const std::optional<CliOutput::Failure>& problem)
{
    devicePath = QString::fromLocal8Bit(module.path);
    modulePath = module.path;
    if (const auto failed = connection.open(module.path, hooks()))
        return CliOutput::fail(failed->code, failed->kind, failed->message);
    ModuleOperations& operations = connection.operations();
    // Only `info` itself is a read worth a line; the others say what they did in theirs.
    operations.setJournalReads(request.command == CliRequest::Command::Info);
    const OperationOutcome identified = operations.info();
    if (!identified.ok())
        return report(identified);
    operations.setJournalReads(false);
    tellInterrupted(identified);
    recovery = identified.recovery;
    for (const Result& report : identified.reports) {
        if (report.cmd == DoneInfo)
            functionality = DeviceInfo::functionality(report.data);
    }
    if (problem) {
        if (request.command == CliRequest::Command::Restore)
            return report(operations.restoreFile(request.file));
        return refuseWrite(JournalEntry::Operation::FirmwareWrite, problem->code, problem->kind,
            problem->message, request.file);
    }

    switch (request.command) {
    case CliRequest::Command::Info:
        return info();
    case CliRequest::Command::Cars:
        return cars();
    case CliRequest::Command::Settings:
        return settings();
    case CliRequest::Command::Set:
        return set();
    case CliRequest::Command::Backup:
        return backup();
    case CliRequest::Command::Restore:
        return restore();
    case CliRequest::Command::Flash:
        return flash();
    case CliRequest::Command::Preset:
        return savePreset();
    case CliRequest::Command::Report:
        return installationReport();
    case CliRequest::Command::Firmware:
        return FirmwareCommands(request, output).listFor(connection.state());
    default:
        return ExitCode::Usage;
    }
}

ExitCode ModuleCommands::report(const OperationOutcome& outcome)
{
    progress.reset();
    if (outcome.failure == OperationOutcome::Failure::Declined
        && lastAnswer == Confirmation::Answer::NobodyToAsk)
        return CliOutput::fail(ExitCode::Usage, QStringLiteral("no-terminal"),
            Confirmation::cannotAskText(lastQuestion));
    if (outcome.failure == OperationOutcome::Failure::Declined
        && lastAnswer == Confirmation::Answer::Interrupted)
        return Confirmation::refuse(lastAnswer, lastQuestion, OutcomeReport::text(outcome));
    if (outcome.failure == OperationOutcome::Failure::NoPage)
        return CliOutput::fail(OutcomeReport::exitCode(outcome), OutcomeReport::kind(outcome),
            OutcomeReport::text(outcome) + QLatin1Char('\n')
                + QCoreApplication::translate("ModuleCommands",
                    "Запишите страницу заново: tarsvind-cli set --car НОМЕР (список автомобилей: "
                    "tarsvind-cli cars), затем повторите восстановление."));
    if (outcome.failure == OperationOutcome::Failure::FileRefused)
        return CliOutput::fail(
            OutcomeReport::exitCode(outcome), firmwareKind(outcome), OutcomeReport::text(outcome));
    return OutcomeReport::report(outcome);
}

ExitCode ModuleCommands::refuseWrite(JournalEntry::Operation operation, ExitCode code,
    const QString& kind, const QString& text, const QString& file)
{
    progress.reset();
    connection.operations().record(operation, refusal(text), file);
    return CliOutput::fail(code, kind, text);
}

// A cut firmware write is told with what to do about it; other writes that never ended, as
// they were.
void ModuleCommands::tellInterrupted(const OperationOutcome& identified)
{
    if (identified.recovery)
        FirmwareCommands::tellRecovery(*identified.recovery);
    for (const JournalEntry& entry : identified.interrupted) {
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
void ModuleCommands::addBackup(QJsonObject& document, const OperationOutcome& outcome)
{
    document.insert("backup", outcome.backupPath);
    document.insert("noBackup", outcome.noBackup);
}

void ModuleCommands::tellBackup(const OperationOutcome& outcome)
{
    if (!outcome.backupPath.isEmpty())
        CliOutput::note(QCoreApplication::translate("ModuleCommands", "Резервная копия: %1")
                            .arg(outcome.backupPath));
    else if (outcome.noBackup)
        CliOutput::note(QCoreApplication::translate("ModuleCommands",
            "Резервная копия не сделана: у модуля нет страницы настроек, "
            "которую можно сохранить."));
}

ExitCode ModuleCommands::info()
{
    const ModuleState& state = connection.state();
    const quint32 flashSize = connection.outerFlashSize();
    QStringList functions;
    if (functionality & FirmwareFunction)
        functions << QCoreApplication::translate("ModuleCommands", "прошивка");
    if (functionality & DatabaseFunction)
        functions << QCoreApplication::translate("ModuleCommands", "база автомобилей");
    if (functionality & SettingsFunction)
        functions << QCoreApplication::translate("ModuleCommands", "настройки");
    const QString text
        = QCoreApplication::translate("ModuleCommands",
            "Версия прошивки: %1\nСерийный номер: %2\n"
            "Идентификатор: %3\nВнешняя флеш-память: %4 МБ\n"
            "Настройки читаются: %5\nФункции: %6")
              .arg(state.firmwareVersion, state.serial, state.identifier)
              .arg(flashSize / (1024 * 1024))
              .arg(yesNo(state.settingsReadable), functions.join(QStringLiteral(", ")));
    QJsonObject document {
        { "path", devicePath },
        { "version", state.firmwareVersion },
        { "serial", state.serial },
        { "identifier", state.identifier },
        { "flashSize", qint64(flashSize) },
        { "settingsReadable", state.settingsReadable },
        { "functionality",
            QJsonObject { { "firmware", (functionality & FirmwareFunction) != 0 },
                { "database", (functionality & DatabaseFunction) != 0 },
                { "settings", (functionality & SettingsFunction) != 0 } } },
    };
    document.insert("interruptedWrite", FirmwareCommands::recoveryJson(recovery));
    output.result(document, text);
    return ExitCode::Done;
}

OperationOutcome ModuleCommands::readModule()
{
    progress = ProgressBar::onStderr(
        QCoreApplication::translate("ModuleCommands", "Чтение базы автомобилей"));
    const OperationOutcome read = connection.operations().readSettings(ReadBoth);
    progress.reset();
    pageBackup = read.backupPath;
    return read;
}

ExitCode ModuleCommands::readAll(bool damagedRefused)
{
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

ExitCode ModuleCommands::cars()
{
    connection.operations().setJournalReads(true);
    progress = ProgressBar::onStderr(
        QCoreApplication::translate("ModuleCommands", "Чтение базы автомобилей"));
    const OperationOutcome read
        = connection.operations().readSettings(SettingsReader::ReadDatabaseOnly);
    progress.reset();
    connection.operations().setJournalReads(false);
    if (!read.ok())
        return report(read);
    QJsonArray cars;
    using Align = TextTable::Align;
    TextTable table({ Align::Right, Align::Left, Align::Left, Align::Left });
    for (const auto& group : database) {
        using Kind = CarFunctions::Kind;
        const QJsonArray status = functionsJson(Kind::Status, group->status, group->statusComment);
        const QJsonArray control
            = functionsJson(Kind::Control, group->control, group->controlComment);
        const QString statusText = QCoreApplication::translate("ModuleCommands", "статус: %1")
                                       .arg(functionsText(Kind::Status, group->status));
        const QString controlText = QCoreApplication::translate("ModuleCommands", "управление: %1")
                                        .arg(functionsText(Kind::Control, group->control));
        for (int k = 0; k < CarData::maxCars && group->numbers[k] != 0; ++k) {
            cars.append(QJsonObject { { "number", group->numbers[k] }, { "name", group->names[k] },
                { "status", status }, { "control", control } });
            table.add(
                { QString::number(group->numbers[k]), group->names[k], statusText, controlText });
        }
    }
    output.result(QJsonObject { { "cars", cars } }, table.text());
    return ExitCode::Done;
}

const CarData* ModuleCommands::groupOf(quint16 car) const
{
    for (const auto& group : database) {
        for (int k = 0; k < CarData::maxCars && group->numbers[k] != 0; ++k) {
            if (group->numbers[k] == car)
                return group.get();
        }
    }
    return nullptr;
}

QJsonObject ModuleCommands::settingsJson() const
{
    const ModuleState& state = connection.state();
    const quint16 car = SettingsBlock::carNumber(bytes(state.page));
    const CarData* group = groupOf(car);
    const QStringList names = SettingsBlock::settingNames();
    QJsonArray settings;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        settings.append(QJsonObject { { "index", k + 1 }, { "name", names[k] },
            { "on", SettingsBlock::isOn(bytes(state.page), k) },
            { "offered", group && SettingsOffer::switchable(k, group->status, group->control) } });
    }
    return QJsonObject { { "car",
                             QJsonObject { { "number", car }, { "name", state.carName(car) } } },
        { "settings", settings } };
}

QString ModuleCommands::settingsText() const
{
    const QJsonObject document = settingsJson();
    const QJsonObject car = document.value("car").toObject();
    // The document names the settings as backups do; the table speaks the user's language.
    const QStringList titles = SettingsBlock::settingTitles();
    using Align = TextTable::Align;
    TextTable table({ Align::Right, Align::Left, Align::Left });
    for (const QJsonValue& value : document.value("settings").toArray()) {
        const QJsonObject setting = value.toObject();
        table.add({ QString::number(setting.value("index").toInt()),
            setting.value("on").toBool() ? QCoreApplication::translate("ModuleCommands", "вкл")
                                         : QCoreApplication::translate("ModuleCommands", "выкл"),
            titles.value(setting.value("index").toInt() - 1)
                + (setting.value("offered").toBool()
                        ? QString()
                        : QCoreApplication::translate("ModuleCommands", " (недоступна)")) });
    }
    return QCoreApplication::translate("ModuleCommands", "Автомобиль: %1 %2")
               .arg(car.value("number").toInt())
               .arg(car.value("name").toString())
        + QLatin1Char('\n') + table.text();
}

ExitCode ModuleCommands::settings()
{
    connection.operations().setJournalReads(true);
    const ExitCode read = readAll(true);
    connection.operations().setJournalReads(false);
    if (read != ExitCode::Done)
        return read;
    output.result(settingsJson(), settingsText());
    return ExitCode::Done;
}

std::optional<quint16> ModuleCommands::carNamed(
    const QString& name, QString* error, QString* kind) const
{
    QList<quint16> numbers;
    for (const auto& group : database) {
        for (int k = 0; k < CarData::maxCars && group->numbers[k] != 0; ++k) {
            if (group->names[k].compare(name, Qt::CaseInsensitive) == 0
                && !numbers.contains(group->numbers[k]))
                numbers << group->numbers[k];
        }
    }
    if (numbers.size() == 1)
        return numbers.first();
    if (numbers.isEmpty()) {
        *kind = QStringLiteral("car-not-found");
        *error = QCoreApplication::translate(
            "ModuleCommands", "Автомобиля «%1» нет в базе модуля (список: tarsvind-cli cars).")
                     .arg(name);
    } else {
        QStringList texts;
        for (quint16 number : numbers)
            texts << QString::number(number);
        *kind = QStringLiteral("car-ambiguous");
        *error = QCoreApplication::translate(
            "ModuleCommands", "Автомобилей «%1» в базе несколько: %2. Укажите номер: --car.")
                     .arg(name, texts.join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

ExitCode ModuleCommands::set()
{
    using Operation = JournalEntry::Operation;
    if (!request.preset.isEmpty())
        return setPreset();
    const ExitCode read = readAll(false);
    if (read != ExitCode::Done)
        return read;
    const QByteArray page = connection.state().page;
    // An erased or damaged page is written anew as the settings panel writes it: the car the
    // user names, the defaults and the user's changes.
    const bool anew = !SettingsBlock::isIntact(page);
    std::optional<quint16> car = request.carNumber;
    if (!request.carName.isEmpty()) {
        QString error;
        QString kind;
        car = carNamed(request.carName, &error, &kind);
        if (!car)
            return refuseWrite(Operation::SettingsSave, ExitCode::Usage, kind, error);
    }
    if (car && !groupOf(*car))
        return refuseWrite(Operation::SettingsSave, ExitCode::Usage,
            QStringLiteral("car-not-found"),
            QCoreApplication::translate(
                "ModuleCommands", "Автомобиля %1 нет в базе модуля (список: tarsvind-cli cars).")
                .arg(*car));
    if (anew && !car)
        return refuseWrite(Operation::SettingsSave, ExitCode::Usage, QStringLiteral("car-required"),
            QCoreApplication::translate("ModuleCommands",
                "Страница настроек модуля повреждена или стёрта: чтобы записать её заново, "
                "укажите автомобиль (--car или --car-name; список: tarsvind-cli cars)."));
    const quint16 chosen = car.value_or(SettingsBlock::carNumber(bytes(page)));
    const CarData* group = groupOf(chosen);
    QList<bool> current;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        current << SettingsBlock::isOn(bytes(page), k);
    const QList<bool> held = anew ? SettingsDefaults::flags() : current;
    // The changes asked for go through the rule presets follow: a setting the car does not
    // offer is left as the module holds it, and named with the value it keeps.
    Preset asked;
    asked.carNumber = chosen;
    asked.carName = connection.state().carName(chosen);
    if (asked.carName.isEmpty())
        asked.carName = QString::number(chosen);
    asked.settings = held;
    for (int number : request.switchOn)
        asked.settings[number - 1] = true;
    for (int number : request.switchOff)
        asked.settings[number - 1] = false;
    const PresetPlan plan(asked, held,
        group ? std::optional<CarOffer>(CarOffer { group->status, group->control }) : std::nullopt);
    const QList<bool> settings = plan.settings();
    if (!plan.leftOut().isEmpty())
        CliOutput::note(plan.leftOutText());

    // The module's flash wears with every write: a page that would come out the same is left.
    if (!anew && settings == current && chosen == SettingsBlock::carNumber(bytes(page))) {
        CliOutput::note(QCoreApplication::translate(
            "ModuleCommands", "Модуль уже настроен так: запись не нужна."));
        QJsonObject document = settingsJson();
        document.insert("backup", pageBackup);
        document.insert("noBackup", false);
        document.insert("leftOut", leftOutJson(plan));
        output.result(document, settingsText());
        return ExitCode::Done;
    }
    if (anew)
        CliOutput::note(QCoreApplication::translate("ModuleCommands",
            "Страница настроек модуля повреждена или стёрта: она будет записана заново — "
            "автомобиль %1, настройки по умолчанию и указанные изменения.")
                            .arg(chosen));

    const OperationOutcome saved = connection.operations().save(settings, car);
    tellBackup(saved);
    if (!saved.ok())
        return report(saved);
    QJsonObject document = settingsJson();
    addBackup(document, saved);
    document.insert("leftOut", leftOutJson(plan));
    output.result(document, settingsText());
    return ExitCode::Done;
}

// Where `backup FILE` writes: the file, or in a folder named as FILE, a file named after the
// module and the time.
QString ModuleCommands::backupTarget() const
{
    if (!OutputFile::isFolder(request.file))
        return FileName::absolute(request.file);
    const ModuleState& state = connection.state();
    return FileName::absolute(request.file + QLatin1Char('/')
        + BackupStore::folderName(state.identifier, state.serial) + QLatin1Char('-')
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"))
        + QStringLiteral(".json"));
}

ExitCode ModuleCommands::backup()
{
    // With the database, so the backup names the car as well as its number.
    const ExitCode read = readAll(true);
    if (read != ExitCode::Done)
        return read;
    ModuleOperations& operations = connection.operations();
    OperationOutcome made;
    made.backupPath = pageBackup;
    if (!request.file.isEmpty()) {
        const QString target = backupTarget();
        const BackupRecord record = operations.backupOf(connection.state().page);
        const BackupReading written = OutputFile(target, true).writeBackup(record);
        if (!written.ok()) {
            made.failure = OperationOutcome::Failure::BackupNotKept;
            made.text = written.message;
            operations.record(JournalEntry::Operation::Backup, made, target);
            return CliOutput::fail(
                ExitCode::FileRefused, QStringLiteral("file-unwritable"), written.message);
        }
        made.backupPath = target;
    }
    // The page is whole (readAll() saw to it) and the module identified: only the store failed.
    if (made.backupPath.isEmpty()) {
        made.failure = OperationOutcome::Failure::BackupNotKept;
        made.text = BackupFormat::problemText(BackupProblem::CannotWrite) + QStringLiteral(": ")
            + BackupStore().folderFor(connection.state().identifier, connection.state().serial);
        operations.record(JournalEntry::Operation::Backup, made);
        return CliOutput::fail(
            ExitCode::ModuleFailed, QStringLiteral("backup-not-kept"), made.text);
    }
    operations.record(JournalEntry::Operation::Backup, made, made.backupPath);
    output.result(QJsonObject { { "backup", made.backupPath },
                      { "identifier", connection.state().identifier },
                      { "serial", connection.state().serial } },
        made.backupPath);
    return ExitCode::Done;
}

ExitCode ModuleCommands::restore()
{
    // The car database is read first, so a backup whose car this module does not know is
    // refused; the page itself is the operation's to judge. The file was read and judged before
    // the module was waited for.
    const BackupReading reading = namedBackup ? *namedBackup : BackupFile::read(request.file);
    if (!reading.ok())
        return report(connection.operations().restoreFile(request.file));
    if (connection.state().settingsReadable) {
        const OperationOutcome read = readModule();
        if (!read.ok())
            return report(read);
    }
    const OperationOutcome restored = connection.operations().restore(
        reading.record, FileName::absolute(request.file));
    tellBackup(restored);
    if (!restored.ok())
        return report(restored);
    QJsonObject document = settingsJson();
    addBackup(document, restored);
    output.result(document, settingsText());
    return ExitCode::Done;
}

std::optional<CheckedFirmware> ModuleCommands::fileToFlash(ExitCode* code) const
{
    if (!request.latest && !request.resume)
        return namedFirmware ? *namedFirmware : CheckedFirmware::read(request.file);
    return FirmwareCommands::libraryFile(request, connection.state(), recovery, code);
}

ExitCode ModuleCommands::flash()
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
        { "settingsChanged", changed ? QJsonValue(*changed) : QJsonValue() } };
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
ExitCode ModuleCommands::flashOutcome(const OperationOutcome& written)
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
std::optional<ExitCode> ModuleCommands::planPreset(
    const Preset& preset, const CheckedFirmware& firmware)
{
    const PresetSetup::Outcome planned = PresetSetup::checkBeforeFirmware(connection.operations(),
        connection.state(), preset, FirmwareCarDatabase::offersOf(firmware.image()));
    if (planned.result == PresetSetup::Result::Planned)
        return std::nullopt;
    if (planned.result == PresetSetup::Result::Failed)
        return report(planned.outcome);
    connection.operations().recordFirmware(planned.refusal(), firmware);
    return PresetCommands::fail(planned);
}

// The firmware is in; the preset was planned before it was written. What can still fail here
// (the module, the read-back) leaves the module flashed but not configured: a status of its own.
ExitCode ModuleCommands::configureAfterFlash(QJsonObject& document, const Preset& preset)
{
    progress = ProgressBar::onStderr(
        QCoreApplication::translate("ModuleCommands", "Чтение базы автомобилей"));
    const PresetSetup::Outcome configured
        = PresetSetup::configure(connection.operations(), connection.state(), preset);
    progress.reset();
    PresetCommands::addOutcome(document, preset, configured);
    if (!configured.ok())
        return CliOutput::fail(ExitCode::NotConfigured, QStringLiteral("not-configured"),
            PresetCommands::notConfiguredText(configured));
    CliOutput::note(configured.text());
    return ExitCode::Done;
}

ExitCode ModuleCommands::setPreset()
{
    const std::optional<Preset>& preset = namedPreset;
    if (!preset)
        return ExitCode::Usage;
    // An erased or damaged page is the preset's to write anew, as `set --car` does.
    const ExitCode read = readAll(false);
    if (read != ExitCode::Done)
        return read;
    const PresetSetup::Outcome configured
        = PresetSetup::configureRead(connection.operations(), connection.state(), *preset);
    tellBackup(configured.outcome);
    if (configured.result == PresetSetup::Result::Failed)
        return report(configured.outcome);
    if (!configured.ok())
        return PresetCommands::fail(configured);
    CliOutput::note(configured.text());
    QJsonObject document = settingsJson();
    if (configured.result == PresetSetup::Result::Written)
        addBackup(document, configured.outcome);
    else
        document.insert("backup", pageBackup);
    PresetCommands::addOutcome(document, *preset, configured);
    output.result(document, settingsText());
    return ExitCode::Done;
}

ExitCode ModuleCommands::savePreset()
{
    const ExitCode read = readAll(true);
    if (read != ExitCode::Done)
        return read;
    return PresetCommands(request, output).saveFrom(connection.state());
}

ExitCode ModuleCommands::installationReport()
{
    const ExitCode read = readAll(true);
    if (read != ExitCode::Done)
        return read;
    return ReportCommand(request, output).fromModule(connection.state(), settingsJson());
}
