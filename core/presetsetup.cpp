#include "presetsetup.h"

#include "settingsblock.h"
#include "settingsreader.h"

#include <QCoreApplication>

namespace {

QList<bool> settingsOf(const QByteArray& page)
{
    QList<bool> settings;
    const auto* block = reinterpret_cast<const quint8*>(page.constData());
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        settings << SettingsBlock::isOn(block, k);
    return settings;
}

} // namespace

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
        line = plan ? plan->unknownCarText() : QString();
        if (noDatabase)
            line += QLatin1Char(' ')
                + QCoreApplication::translate("PresetSetup",
                    "В модуле нет базы автомобилей: запись прошивки стирает её вместе с внешней "
                    "флеш-памятью, и файл прошивки без базы её не возвращает.");
        return line;
    case Result::PageUnusable:
        return QCoreApplication::translate("PresetSetup",
            "Страница настроек модуля не читается, повреждена или стёрта: шаблон не применён.");
    case Result::Failed:
        return outcome.errorLine();
    }
    const QString leftOut = plan ? plan->leftOutText() : QString();
    return leftOut.isEmpty() ? line : line + QLatin1Char(' ') + leftOut;
}

PresetSetup::Outcome PresetSetup::configure(
    ModuleOperations& operations, const ModuleState& state, const Preset& preset)
{
    Outcome outcome;
    if (!state.settingsReadable) {
        outcome.result = Result::PageUnusable;
        return outcome;
    }
    const quint8 mode = state.databaseRead
        ? quint8(SettingsReader::ReadSettingsOnly)
        : quint8(SettingsReader::ReadDatabaseOnly | SettingsReader::ReadSettingsOnly);
    outcome.outcome = operations.readSettings(mode);
    if (!outcome.outcome.ok())
        return outcome;
    return configureRead(operations, state, preset);
}

PresetSetup::Outcome PresetSetup::configureRead(
    ModuleOperations& operations, const ModuleState& state, const Preset& preset)
{
    Outcome outcome;
    if (!SettingsBlock::isIntact(state.page)) {
        outcome.result = Result::PageUnusable;
        return outcome;
    }
    const QList<bool> current = settingsOf(state.page);
    const auto offer = state.carOffers.find(preset.carNumber);
    const PresetPlan plan(preset, current,
        offer == state.carOffers.end() ? std::nullopt : std::optional<CarOffer>(*offer));
    outcome.plan = plan;
    if (!plan.carKnown()) {
        outcome.result = Result::CarUnknown;
        outcome.noDatabase = state.carOffers.isEmpty();
        return outcome;
    }
    const auto* block = reinterpret_cast<const quint8*>(state.page.constData());
    // The module's flash wears with every write: a page that would come out the same is left.
    if (plan.settings() == current && plan.carNumber() == SettingsBlock::carNumber(block)) {
        outcome.result = Result::Unchanged;
        return outcome;
    }
    outcome.outcome = operations.save(plan.settings(), plan.carNumber());
    outcome.result = outcome.outcome.ok() ? Result::Written : Result::Failed;
    return outcome;
}
