/*
 * Applies a preset to a module. configure() reads the settings page, and the car database when
 * this connection has not read it yet, then hands off to configureRead(). configureRead() plans
 * the preset and saves the computed page only when it differs from the page as read.
 * checkBeforeFirmware() plans against a firmware file's database instead and writes nothing. Every
 * path goes through plan(), which refuses a page of the wrong size and a car missing from the
 * database. Each returns an Outcome whose text() turns the result, the flags and the plan into one
 * line for the user.
 */
#include "presetsetup.h"

#include "settingsblock.h"
#include "settingsreader.h"

#include <QCoreApplication>

// Written and Unchanged break out of the switch so that the rewritten-page prefix and the left-out
// list can be added; every other result returns its own text.
QString PresetSetup::Outcome::text() const
{
    QString line;
    switch (result) {
    case Result::Written:
        line = QCoreApplication::translate("PresetSetup", "Шаблон применён, проверено чтением.");
        break;
    case Result::Unchanged:
        line = QCoreApplication::translate(
            "PresetSetup", "Модуль уже настроен по шаблону: запись не нужна.");
        break;
    case Result::CarUnknown:
        // Whose database lacks the car is said as it is: the file's before its write, the
        // module's after.
        if (onFile && plan)
            return noDatabase
                ? QCoreApplication::translate("PresetSetup",
                    "В файле прошивки нет базы автомобилей: запись прошивки сотрёт базу модуля "
                    "вместе с внешней флеш-памятью, и автомобиля %1 из шаблона «%2» в модуле не "
                    "будет. Шаблон не применён.")
                      .arg(plan->source().carNumber)
                      .arg(plan->source().name)
                : QCoreApplication::translate("PresetSetup",
                    "Автомобиля %1 из шаблона «%2» нет в базе автомобилей файла прошивки: шаблон "
                    "не применён.")
                      .arg(plan->source().carText(), plan->source().name);
        // Outside the firmware-file case the plan's own text is used, with a note added when the
        // module's database is empty.
        line = plan ? plan->unknownCarText() : QString();
        if (noDatabase)
            line += QLatin1Char(' ')
                + QCoreApplication::translate("PresetSetup", "В модуле нет базы автомобилей.");
        return line;
    case Result::PageUnusable:
        return QCoreApplication::translate(
            "PresetSetup", "Настройки этого модуля не читаются: шаблон не применён.");
    case Result::Failed:
        return outcome.errorLine();
    // Planned reports only what will be left out, which is empty when the car offers every setting
    // the preset would change.
    case Result::Planned:
        return plan ? plan->leftOutText() : QString();
    }
    // Only Written gets the prefix saying the page was rebuilt from the defaults.
    if (anew && result == Result::Written)
        line = QCoreApplication::translate("PresetSetup",
                   "Страница настроек модуля была повреждена или стёрта: записана заново — "
                   "настройки по умолчанию и шаблон.")
            + QLatin1Char(' ') + line;
    // E.g. Written with one left-out setting gives the verified line, a space, then the left-out
    // sentence.
    const QString leftOut = plan ? plan->leftOutText() : QString();
    return leftOut.isEmpty() ? line : line + QLatin1Char(' ') + leftOut;
}

OperationOutcome PresetSetup::Outcome::refusal() const
{
    // Declined marks a refusal rather than a failed transfer, and it carries the same line the
    // user sees.
    OperationOutcome refused;
    refused.failure = OperationOutcome::Failure::Declined;
    refused.text = text();
    return refused;
}

PresetSetup::Outcome PresetSetup::configure(
    ModuleOperations& operations, const ModuleState& state, const Preset& preset)
{
    Outcome outcome;
    // An unreadable settings area is refused before any exchange with the module.
    if (!state.settingsReadable) {
        outcome.result = Result::PageUnusable;
        return outcome;
    }
    // The database is read together with the settings only when this connection has not read it
    // yet.
    const quint8 mode = state.databaseRead
        ? quint8(SettingsReader::ReadSettingsOnly)
        : quint8(SettingsReader::ReadDatabaseOnly | SettingsReader::ReadSettingsOnly);
    outcome.outcome = operations.readSettings(mode);
    // On a failed read, result keeps its default Failed and outcome carries the error for text().
    if (!outcome.outcome.ok())
        return outcome;
    return configureRead(operations, state, preset);
}

PresetSetup::Outcome PresetSetup::configureRead(
    ModuleOperations& operations, const ModuleState& state, const Preset& preset)
{
    // PageUnusable and CarUnknown come back exactly as plan() set them.
    Outcome outcome = plan(state.page, preset, state.carOffers);
    if (outcome.result != Result::Planned)
        return outcome;
    // The module's flash wears with every write: a page that would come out the same is left.
    if (outcome.plan->unchanged()) {
        outcome.result = Result::Unchanged;
        return outcome;
    }
    // The page the plan computed is the page written, byte for byte.
    outcome.outcome = operations.savePage(outcome.plan->page(), state.page);
    outcome.result = outcome.outcome.ok() ? Result::Written : Result::Failed;
    return outcome;
}

PresetSetup::Outcome PresetSetup::checkBeforeFirmware(ModuleOperations& operations,
    const ModuleState& state, const Preset& preset, const QHash<quint16, CarOffer>& database)
{
    Outcome outcome;
    if (!state.settingsReadable) {
        outcome.result = Result::PageUnusable;
        return outcome;
    }
    // Only the settings are read, because the plan is checked against the database the file
    // brings, not the module's.
    outcome.outcome = operations.readSettings(SettingsReader::ReadSettingsOnly);
    if (!outcome.outcome.ok())
        return outcome;
    // Assigning plan()'s outcome replaces the read's, so onFile must be set afterwards; plan()
    // leaves it false.
    outcome = plan(state.page, preset, database);
    outcome.onFile = true;
    return outcome;
}

PresetSetup::Outcome PresetSetup::plan(
    const QByteArray& page, const Preset& preset, const QHash<quint16, CarOffer>& database)
{
    // An erased or damaged page is written anew, as `set --car` writes it: the plan starts from
    // the defaults, and the save asks before it goes on without a backup.
    Outcome outcome;
    // A page of any other size cannot be assembled, so it is refused rather than written anew.
    if (page.size() != SettingsBlock::Size) {
        outcome.result = Result::PageUnusable;
        return outcome;
    }
    // Only a full-size page that fails the block check is written anew from the defaults.
    outcome.anew = !SettingsBlock::isIntact(page);
    const auto offer = database.find(preset.carNumber);
    outcome.plan = PresetPlan::onPage(
        preset, page, offer == database.end() ? std::nullopt : std::optional<CarOffer>(*offer));
    if (!outcome.plan->carKnown()) {
        outcome.result = Result::CarUnknown;
        // noDatabase separates an empty database from one that lacks only this car, which text()
        // words differently.
        outcome.noDatabase = database.isEmpty();
        return outcome;
    }
    outcome.result = Result::Planned;
    return outcome;
}
