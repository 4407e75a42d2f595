#include "modulecommands.h"

#include "backupfile.h"
#include "backupformat.h"
#include "backupstore.h"
#include "carfunctions.h"
#include "deviceinfo.h"
#include "firmwarecheck.h"
#include "firmwarecommands.h"
#include "firmwarefacts.h"
#include "firmwaretexts.h"
#include "flashbench.h"
#include "interruptwatch.h"
#include "modulebus.h"
#include "outcomereport.h"
#include "protocolcodes.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsoffer.h"
#include "settingsreader.h"
#include "terminal.h"

#include <QCoreApplication>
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
        return confirmed(request.yes, text + QLatin1Char('\n') + infText);
    };
    // Said aloud with --yes too: the user must know that nothing can bring the page back.
    hooks.withoutBackup = [this](const QString& text, const QString& infText) {
        if (request.yes)
            CliOutput::message(text + QLatin1Char('\n') + infText);
        return confirmed(request.yes, text + QLatin1Char('\n') + infText);
    };
    hooks.withoutCarDatabase = [this](const QString& text, const QString& infText) {
        if (carDatabaseToldOf)
            return true;
        if (request.yes)
            CliOutput::message(text + QLatin1Char('\n') + infText);
        return confirmed(request.yes, text + QLatin1Char('\n') + infText);
    };
    hooks.cancelled = InterruptWatch::interrupted;
    return hooks;
}

bool ModuleCommands::readableFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && QFileInfo(path).isFile())
        return true;
    CliOutput::message(QCoreApplication::translate("ModuleCommands", "Файл %1 не читается: %2")
                           .arg(path,
                               file.errorString().isEmpty()
                                   ? QCoreApplication::translate("ModuleCommands", "это не файл")
                                   : file.errorString()));
    return false;
}

bool ModuleCommands::confirmed(bool yes, const QString& question)
{
    if (yes)
        return true;
    if (!Terminal::canAsk()) {
        CliOutput::message(question);
        CliOutput::message(QCoreApplication::translate(
            "ModuleCommands", "Нет терминала, чтобы подтвердить: добавьте --yes."));
        return false;
    }
    return Terminal::confirm(question);
}

ExitCode ModuleCommands::run()
{
    const ModuleBus::Choice choice
        = ModuleBus::choose(request.path, request.waitSeconds, InterruptWatch::interrupted);
    if (!choice.module) {
        CliOutput::message(choice.error);
        return InterruptWatch::interrupted() ? ExitCode::Interrupted : choice.code;
    }
    const ExitCode code = runOn(choice);
    // A stop asked for while a command read or wrote: what it did is done and said; its status
    // says it was stopped.
    return code == ExitCode::Done && InterruptWatch::interrupted() ? ExitCode::Interrupted : code;
}

ExitCode ModuleCommands::runOn(const ModuleBus::Choice& choice)
{
    devicePath = QString::fromLocal8Bit(choice.module->path);
    const ExitCode opened = connection.open(choice.module->path, hooks());
    if (opened != ExitCode::Done)
        return opened;
    const OperationOutcome identified = connection.operations().info();
    if (!identified.ok())
        return OutcomeReport::report(identified);
    tellInterrupted(identified);
    recovery = identified.recovery;
    for (const Result& report : identified.reports) {
        if (report.cmd == DoneInfo)
            functionality = DeviceInfo::functionality(report.data);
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
    case CliRequest::Command::Firmware:
        return FirmwareCommands(request, output).listFor(connection.state());
    default:
        return ExitCode::Usage;
    }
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
        CliOutput::message(SessionTexts::interruptedTitle() + QLatin1Char('\n')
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
        CliOutput::message(QCoreApplication::translate("ModuleCommands", "Резервная копия: %1")
                               .arg(outcome.backupPath));
    else if (outcome.noBackup)
        CliOutput::message(QCoreApplication::translate(
            "ModuleCommands", "Резервная копия не сделана: у модуля нет страницы настроек, "
                              "которую можно сохранить."));
}

ExitCode ModuleCommands::refuse(const QString& text) const
{
    CliOutput::message(text);
    return ExitCode::Usage;
}

QJsonObject ModuleCommands::infoJson(quint32 flashSize) const
{
    const ModuleState& state = connection.state();
    return QJsonObject {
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
    QJsonObject document = infoJson(flashSize);
    document.insert("interruptedWrite", FirmwareCommands::recoveryJson(recovery));
    output.result(document, text);
    return ExitCode::Done;
}

OperationOutcome ModuleCommands::readModule()
{
    progress = std::make_unique<ProgressBar>(
        QCoreApplication::translate("ModuleCommands", "Чтение базы автомобилей"));
    const OperationOutcome read = connection.operations().readSettings(ReadBoth);
    progress.reset();
    pageBackup = read.backupPath;
    return read;
}

ExitCode ModuleCommands::readAll()
{
    if (!connection.state().settingsReadable) {
        CliOutput::message(QCoreApplication::translate("ModuleCommands",
            "Настройки этого модуля не читаются: сначала запишите в "
            "него прошивку."));
        return ExitCode::ModuleFailed;
    }
    const OperationOutcome read = readModule();
    if (!read.ok())
        return OutcomeReport::report(read);
    // An erased or damaged page names no car and no settings: showing it, or writing changes
    // onto it, would pass garbage off as the module's settings.
    if (!SettingsBlock::isIntact(connection.state().page)) {
        CliOutput::message(QCoreApplication::translate("ModuleCommands",
            "Страница настроек модуля повреждена или стёрта. Выберите автомобиль и "
            "сохраните настройки в программаторе: он запишет страницу заново"));
        return ExitCode::ModuleFailed;
    }
    return ExitCode::Done;
}

ExitCode ModuleCommands::cars()
{
    progress = std::make_unique<ProgressBar>(
        QCoreApplication::translate("ModuleCommands", "Чтение базы автомобилей"));
    const OperationOutcome read
        = connection.operations().readSettings(SettingsReader::ReadDatabaseOnly);
    progress.reset();
    if (!read.ok())
        return OutcomeReport::report(read);
    QJsonArray cars;
    QStringList lines;
    for (const auto& group : database) {
        using Kind = CarFunctions::Kind;
        const QJsonArray status = functionsJson(Kind::Status, group->status, group->statusComment);
        const QJsonArray control
            = functionsJson(Kind::Control, group->control, group->controlComment);
        const QString statusText = functionsText(Kind::Status, group->status);
        const QString controlText = functionsText(Kind::Control, group->control);
        for (int k = 0; k < CarData::maxCars && group->numbers[k] != 0; ++k) {
            cars.append(QJsonObject { { "number", group->numbers[k] }, { "name", group->names[k] },
                { "status", status }, { "control", control } });
            lines << QCoreApplication::translate(
                "ModuleCommands", "%1\t%2\tстатус: %3\tуправление: %4")
                         .arg(group->numbers[k])
                         .arg(group->names[k], statusText, controlText);
        }
    }
    output.result(QJsonObject { { "cars", cars } }, lines.join('\n'));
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
            { "offered", group && SettingsOffer::offered(k, group->status, group->control) } });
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
    QStringList lines { QCoreApplication::translate("ModuleCommands", "Автомобиль: %1 %2")
                            .arg(car.value("number").toInt())
                            .arg(car.value("name").toString()) };
    for (const QJsonValue& value : document.value("settings").toArray()) {
        const QJsonObject setting = value.toObject();
        lines << QStringLiteral("%1\t%2\t%3%4")
                     .arg(setting.value("index").toInt(), 2)
                     .arg(setting.value("on").toBool()
                             ? QCoreApplication::translate("ModuleCommands", "вкл")
                             : QCoreApplication::translate("ModuleCommands", "выкл"),
                         titles.value(setting.value("index").toInt() - 1),
                         setting.value("offered").toBool()
                             ? QString()
                             : QCoreApplication::translate("ModuleCommands", " (недоступна)"));
    }
    return lines.join('\n');
}

ExitCode ModuleCommands::settings()
{
    const ExitCode read = readAll();
    if (read != ExitCode::Done)
        return read;
    output.result(settingsJson(), settingsText());
    return ExitCode::Done;
}

std::optional<quint16> ModuleCommands::carNamed(const QString& name, QString* error) const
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
        *error = QCoreApplication::translate(
            "ModuleCommands", "Автомобиля «%1» нет в базе модуля (список: tarsvind-cli cars).")
                     .arg(name);
    } else {
        QStringList texts;
        for (quint16 number : numbers)
            texts << QString::number(number);
        *error = QCoreApplication::translate(
            "ModuleCommands", "Автомобилей «%1» в базе несколько: %2. Укажите номер: --car.")
                     .arg(name, texts.join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

ExitCode ModuleCommands::set()
{
    const ExitCode read = readAll();
    if (read != ExitCode::Done)
        return read;
    const QByteArray page = connection.state().page;
    std::optional<quint16> car = request.carNumber;
    if (!request.carName.isEmpty()) {
        QString error;
        car = carNamed(request.carName, &error);
        if (!car)
            return refuse(error);
    }
    if (car && !groupOf(*car))
        return refuse(QCoreApplication::translate(
            "ModuleCommands", "Автомобиля %1 нет в базе модуля (список: tarsvind-cli cars).")
                          .arg(*car));
    const quint16 chosen = car.value_or(SettingsBlock::carNumber(bytes(page)));
    const CarData* group = groupOf(chosen);
    QList<bool> settings;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        settings << SettingsBlock::isOn(bytes(page), k);
    const QStringList names = SettingsBlock::settingTitles();
    for (int number : request.switchOn) {
        if (!group || !SettingsOffer::switchable(number - 1, group->status, group->control))
            return refuse(QCoreApplication::translate(
                "ModuleCommands", "Настройка %1 «%2» недоступна для автомобиля %3.")
                              .arg(number)
                              .arg(names[number - 1])
                              .arg(chosen));
        settings[number - 1] = true;
    }
    for (int number : request.switchOff)
        settings[number - 1] = false;

    // The module's flash wears with every write: a page that would come out the same is left.
    QList<bool> current;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        current << SettingsBlock::isOn(bytes(page), k);
    if (settings == current && chosen == SettingsBlock::carNumber(bytes(page))) {
        CliOutput::message(QCoreApplication::translate(
            "ModuleCommands", "Модуль уже настроен так: запись не нужна."));
        QJsonObject document = settingsJson();
        document.insert("backup", pageBackup);
        output.result(document, settingsText());
        return ExitCode::Done;
    }

    const OperationOutcome saved = connection.operations().save(settings, car);
    tellBackup(saved);
    if (!saved.ok())
        return OutcomeReport::report(saved);
    QJsonObject document = settingsJson();
    addBackup(document, saved);
    output.result(document, settingsText());
    return ExitCode::Done;
}

ExitCode ModuleCommands::backup()
{
    // With the database, so the backup names the car as well as its number.
    const ExitCode read = readAll();
    if (read != ExitCode::Done)
        return read;
    QString path = pageBackup;
    if (!request.file.isEmpty()) {
        const BackupRecord record = connection.operations().backupOf(connection.state().page);
        const BackupReading written = BackupFile::write(record, request.file);
        if (!written.ok()) {
            CliOutput::message(written.message);
            return ExitCode::FileRefused;
        }
        path = QFileInfo(request.file).absoluteFilePath();
    }
    // The page is whole (readAll() saw to it) and the module identified: only the store failed.
    if (path.isEmpty()) {
        CliOutput::message(BackupFormat::problemText(BackupProblem::CannotWrite)
            + QStringLiteral(": ")
            + BackupStore().folderFor(connection.state().identifier, connection.state().serial));
        return ExitCode::ModuleFailed;
    }
    output.result(QJsonObject { { "backup", path }, { "identifier", connection.state().identifier },
                      { "serial", connection.state().serial } },
        path);
    return ExitCode::Done;
}

ExitCode ModuleCommands::restore()
{
    // The car database is read first, so a backup whose car this module does not know is
    // refused; the page itself is the operation's to judge. A file that is no backup at all is
    // refused at once, without the seconds the database takes.
    const BackupReading reading = BackupFile::read(request.file);
    if (connection.state().settingsReadable && reading.ok()) {
        const OperationOutcome read = readModule();
        if (!read.ok())
            return OutcomeReport::report(read);
    }
    ModuleOperations& operations = connection.operations();
    const OperationOutcome restored
        = reading.ok() ? operations.restore(reading.record) : operations.restoreFile(request.file);
    tellBackup(restored);
    if (!restored.ok())
        return OutcomeReport::report(restored);
    QJsonObject document = settingsJson();
    addBackup(document, restored);
    output.result(document, settingsText());
    return ExitCode::Done;
}

std::optional<QString> ModuleCommands::fileToFlash(ExitCode* code) const
{
    if (!request.latest && !request.resume)
        return request.file;
    return FirmwareCommands::libraryFile(request, connection.state(), recovery, code);
}

ExitCode ModuleCommands::flash()
{
    ExitCode refusal = ExitCode::Done;
    const std::optional<QString> chosen = fileToFlash(&refusal);
    if (!chosen)
        return refusal;
    const QString file = *chosen;
    if (!readableFile(file))
        return ExitCode::FileRefused;
    ModuleOperations& operations = connection.operations();
    const OperationOutcome loaded = operations.loadFirmware(file);
    if (!loaded.ok())
        return OutcomeReport::report(loaded);
    const ModuleState& state = connection.state();
    const QString versionBefore = state.firmwareVersion;
    const QString fileVersion = FirmwareCheck::versionText(loaded.result());
    const QString fileName = QFileInfo(file).fileName();
    QString question = QCoreApplication::translate(
        "ModuleCommands", "Записать прошивку %1 (версия %2) в модуль %3 (версия %4)?")
                           .arg(fileName, fileVersion, state.serial, versionBefore);
    // One question for both: the write, and the car database it takes with it.
    carDatabaseToldOf = !FirmwareFacts::of(file).carDatabase();
    if (carDatabaseToldOf) {
        const QString warning = FirmwareTexts::noCarDatabaseTitle() + QLatin1Char('\n')
            + FirmwareTexts::noCarDatabaseExplanation(fileName);
        if (request.yes)
            CliOutput::message(warning);
        question = warning + QLatin1Char('\n') + question;
    }
    if (!confirmed(request.yes, question))
        return refuse(QCoreApplication::translate("ModuleCommands", "Прошивка не записана."));

    progress = std::make_unique<ProgressBar>(
        QCoreApplication::translate("ModuleCommands", "Запись прошивки"));
    const OperationOutcome written = operations.writeFirmware(file);
    progress.reset();
    tellBackup(written);
    if (!written.ok() && written.failure != OperationOutcome::Failure::Verify)
        return OutcomeReport::report(written);

    std::optional<bool> changed;
    if (!written.versionAfter.isEmpty())
        changed = operations.changedSinceFirmwareWrite();
    if (changed.value_or(false))
        CliOutput::message(QCoreApplication::translate("ModuleCommands",
            "Настройки модуля после записи прошивки отличаются от "
            "резервной копии. Вернуть их: tarsvind-cli restore %1")
                               .arg(written.backupPath));
    const QString versionAfter = written.versionAfter;
    output.result(
        QJsonObject { { "serial", state.serial }, { "identifier", state.identifier },
            { "versionBefore", versionBefore },
            { "versionAfter", versionAfter.isEmpty() ? QJsonValue() : QJsonValue(versionAfter) },
            { "fileVersion", fileVersion },
            { "versionMatches",
                written.versionMatches ? QJsonValue(*written.versionMatches) : QJsonValue() },
            { "file", QFileInfo(file).absoluteFilePath() }, { "backup", written.backupPath },
            { "noBackup", written.noBackup },
            { "settingsChanged", changed ? QJsonValue(*changed) : QJsonValue() } },
        QCoreApplication::translate("ModuleCommands", "Прошивка записана: %1 -> %2")
            .arg(versionBefore, versionAfter.isEmpty() ? QStringLiteral("?") : versionAfter));
    return flashOutcome(written);
}

// The module was written; what it reports afterwards decides: another version than the file's
// is said as a warning and fails the command, a module that did not answer fails it too.
ExitCode ModuleCommands::flashOutcome(const OperationOutcome& written)
{
    if (!written.ok())
        return OutcomeReport::report(written);
    if (written.versionAfter.isEmpty()) {
        CliOutput::message(QCoreApplication::translate(
            "ModuleCommands", "Модуль не ответил после записи: его версия прошивки не проверена."));
        return ExitCode::ModuleFailed;
    }
    return ExitCode::Done;
}
