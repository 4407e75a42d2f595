#include "presetplan.h"

#include "settingsblock.h"
#include "settingsoffer.h"

#include <QCoreApplication>
#include <QStringList>

PresetPlan::PresetPlan(
    const Preset& preset, const QList<bool>& current, const std::optional<CarOffer>& car)
    : preset(preset)
    , known(car.has_value())
{
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        const bool now = current.value(k);
        const bool wanted = preset.settings.value(k);
        const bool switchable = car && SettingsOffer::switchable(k, car->status, car->control);
        planned << (switchable ? wanted : now);
        if (!switchable && wanted != now)
            left << k;
    }
}

QString PresetPlan::unknownCarText() const
{
    return QCoreApplication::translate("PresetPlan",
        "Автомобиля %1 «%2» из шаблона «%3» нет в базе модуля: шаблон не применён.")
        .arg(preset.carNumber)
        .arg(preset.carName, preset.name);
}

QString PresetPlan::leftOutText() const
{
    if (left.isEmpty())
        return QString();
    const QStringList titles = SettingsBlock::settingTitles();
    QStringList names;
    for (int k : left) {
        names << (preset.settings.value(k)
                ? QCoreApplication::translate("PresetPlan", "«%1» (вкл.)").arg(titles.value(k))
                : QCoreApplication::translate("PresetPlan", "«%1» (выкл.)").arg(titles.value(k)));
    }
    return QCoreApplication::translate("PresetPlan",
        "Автомобиль «%1» не поддерживает, оставлено как в модуле: %2")
        .arg(preset.carName, names.join(QStringLiteral(", ")));
}
