/*
 * Changes a module's car and settings. perform hands a named preset to setPreset; otherwise it
 * reads the module, settles the car from --car or --car-name, and applies --on and --off over the
 * flags held. It then lets PresetPlan keep any setting the car does not offer. An unchanged page
 * is not rewritten; otherwise the page is saved and the result is put out with its backup. readAll
 * must succeed before connection.state() holds the page the rest relies on.
 */
#include "setcommand.h"

#include "presetplan.h"
#include "presetsetup.h"
#include "presetwords.h"
#include "settingsblock.h"
#include "settingsdefaults.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

namespace {

// The settings (1..14) a change asked for left as the module holds them.
QJsonArray leftOutJson(const PresetPlan& plan)
{
    // leftOut gives 0-based indexes; the JSON counts from 1, so index 4 becomes 5.
    QJsonArray numbers;
    for (int k : plan.leftOut())
        numbers.append(k + 1);
    return numbers;
}

} // namespace

SetCommand::SetCommand(const CliRequest& request, const CliOutput& output)
    : ModuleCommand(request, output)
{
}

// An empty --preset is the preset's own mistake, which the parser tells after this.
QString SetCommand::usageProblem(const QCommandLineParser& parser, const CliRequest& request)
{
    if (!request.changesNamed() && !parser.isSet(QStringLiteral("preset")))
        return QCoreApplication::translate("CommandLine",
            "Команде set нужно что-то изменить: --car, --car-name, --on, --off или --preset.");
    return QString();
}

ExitCode SetCommand::perform()
{
    using Operation = JournalEntry::Operation;
    // A non-empty preset takes the whole command: --car, --on and --off are not read on this path.
    if (!request.preset.isEmpty())
        return setPreset();
    // Any outcome of the read other than Done is returned as it is, before the page is used.
    const ExitCode read = readAll(false);
    if (read != ExitCode::Done)
        return read;
    const QByteArray page = connection.state().page;
    // An erased or damaged page is written anew as the settings panel writes it: the car the
    // user names, the defaults and the user's changes.
    const bool anew = !SettingsBlock::isIntact(page);
    std::optional<quint16> car = request.carNumber;
    // When both are given, the car found by --car-name replaces the --car number.
    if (!request.carName.isEmpty()) {
        QString error;
        QString kind;
        car = carNamed(request.carName, &error, &kind);
        if (!car)
            return refuseWrite(Operation::SettingsSave, ExitCode::Usage, kind, error);
    }
    // groupOf returns no group for a number the module's database lacks, and such a car is refused
    // before anything is written.
    if (car && !groupOf(*car))
        return refuseWrite(Operation::SettingsSave, ExitCode::Usage,
            QStringLiteral("car-not-found"),
            QCoreApplication::translate(
                "ModuleCommands", "Автомобиля %1 нет в базе модуля (список: tarsvind-cli cars).")
                .arg(*car));
    // A damaged or erased page holds no car number to fall back on, so one must be named.
    if (anew && !car)
        return refuseWrite(Operation::SettingsSave, ExitCode::Usage, QStringLiteral("car-required"),
            QCoreApplication::translate("ModuleCommands",
                "Страница настроек модуля повреждена или стёрта: чтобы записать её заново, "
                "укажите автомобиль (--car или --car-name; список: tarsvind-cli cars)."));
    // With no car named, the car number already on the page is kept.
    const quint16 chosen = car.value_or(SettingsBlock::carNumber(pageBytes(page)));
    const CarData* group = groupOf(chosen);
    QList<bool> current;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        current << SettingsBlock::isOn(pageBytes(page), k);
    // A damaged page starts from the default flags, an intact one from what it holds now.
    const QList<bool> held = anew ? SettingsDefaults::flags() : current;
    // The changes asked for go through the rule presets follow: a setting the car does not
    // offer is left as the module holds it, and named with the value it keeps.
    Preset asked;
    asked.carNumber = chosen;
    asked.carName = connection.state().carName(chosen);
    if (asked.carName.isEmpty())
        asked.carName = QString::number(chosen);
    asked.settings = held;
    // Switch numbers are 1-based. The --off list is applied after the --on list, so a setting
    // named in both, say 3, ends off.
    for (int number : request.switchOn)
        asked.settings[number - 1] = true;
    for (int number : request.switchOff)
        asked.settings[number - 1] = false;
    // A car with no group in the database is passed with no offer. This can happen when the car
    // comes from the page rather than the command line.
    const PresetPlan plan(asked, held,
        group ? std::optional<CarOffer>(CarOffer { group->status, group->control }) : std::nullopt);
    const QList<bool> settings = plan.settings();
    if (!plan.leftOut().isEmpty())
        CliOutput::note(plan.leftOutText());

    // The module's flash wears with every write: a page that would come out the same is left.
    if (!anew && settings == current && chosen == SettingsBlock::carNumber(pageBytes(page))) {
        CliOutput::note(QCoreApplication::translate(
            "ModuleCommands", "Модуль уже настроен так: запись не нужна."));
        QJsonObject document = settingsJson();
        // No write took place, so the backup reported is the page as read, and noBackup is false.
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

    // car is passed as asked, empty when no car was named.
    const OperationOutcome saved = connection.operations().save(settings, car);
    // The backup is told before the outcome is checked, so it is reported even when the save
    // fails.
    tellBackup(saved);
    if (!saved.ok())
        return report(saved);
    QJsonObject document = settingsJson();
    addBackup(document, saved);
    document.insert("leftOut", leftOutJson(plan));
    output.result(document, settingsText());
    return ExitCode::Done;
}

ExitCode SetCommand::setPreset()
{
    // With no preset resolved, Usage is returned and nothing more is said here.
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
    // A failed operation on the module is reported like any save. Other unsuccessful results are
    // told in the preset's own words.
    if (configured.result == PresetSetup::Result::Failed)
        return report(configured.outcome);
    if (!configured.ok())
        return PresetWords::fail(configured);
    CliOutput::note(configured.text());
    QJsonObject document = settingsJson();
    // Only a written preset has a fresh backup from the save; otherwise the backup is the page as
    // read.
    if (configured.result == PresetSetup::Result::Written)
        addBackup(document, configured.outcome);
    else
        document.insert("backup", pageBackup);
    PresetWords::addOutcome(document, *preset, configured);
    output.result(document, settingsText());
    return ExitCode::Done;
}

// Every group of the database is searched, and the name is compared without case. A group's list
// ends at its first zero number or at maxCars. A number that appears in two groups counts once, so
// exactly one distinct number is needed. If "X" matches 12 and 40, the error reads "12, 40".
std::optional<quint16> SetCommand::carNamed(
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
