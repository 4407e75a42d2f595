/*
 * Builds, from a preset and a starting set of setting flags, the flags to write: each setting the
 * car offers takes the preset's value, and every other setting keeps its held value. The
 * constructor fills the held, planned, unoffered and left lists in one pass. onPage() takes the
 * held flags from a page read from the module, or from the defaults when the page is not intact.
 * When the page has the block size and the car is known, onPage() also assembles and seals the
 * page to write, once, so that unchanged() can compare it byte for byte with the page as read.
 */
#include "presetplan.h"

#include "settingsblock.h"
#include "settingsdefaults.h"
#include "settingsoffer.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Puts every text of this file in the PresetPlan translation context.
QString tr(const char* text) { return QCoreApplication::translate("PresetPlan", text); }

// The short on/off word shared by leftOutText() and changesText().
QString stateText(bool on)
{
    return on ? QCoreApplication::translate("PresetPlan", "вкл.")
              : QCoreApplication::translate("PresetPlan", "выкл.");
}

} // namespace

PresetPlan::PresetPlan(const Preset& preset, const QList<bool>& held,
    const std::optional<CarOffer>& car, std::optional<quint16> carBefore)
    : preset(preset)
    , known(car.has_value())
    , carBefore(carBefore)
{
    // One pass fills held, planned, unoffered and left together, so index k names the same setting
    // in each list.
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        // QList::value() yields false past the end, so a short held or preset list reads its
        // missing settings as off.
        const bool now = held.value(k);
        const bool wanted = preset.settings.value(k);
        // With no car every setting counts as not switchable, so planned copies held and the plan
        // changes nothing.
        const bool switchable = car && SettingsOffer::switchable(k, car->status, car->control);
        this->held << now;
        planned << (switchable ? wanted : now);
        if (!switchable)
            unoffered << k;
        // left is narrower than unoffered: it holds only settings the car cannot switch where the
        // preset asked for a different value, e.g. held off and wanted on.
        if (!switchable && wanted != now)
            left << k;
    }
}

PresetPlan PresetPlan::onPage(
    const Preset& preset, const QByteArray& page, const std::optional<CarOffer>& car)
{
    // A page that fails the block check gives neither its settings nor its car, so the defaults
    // are held and carBefore stays empty.
    const bool intact = SettingsBlock::isIntact(page);
    const auto* block = reinterpret_cast<const quint8*>(page.constData());
    QList<bool> held = SettingsDefaults::flags();
    if (intact) {
        for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
            held[k] = SettingsBlock::isOn(block, k);
    }
    PresetPlan plan(preset, held, car);
    plan.intact = intact;
    if (intact)
        plan.carBefore = SettingsBlock::carNumber(block);
    // The byte copy needs a full-size page, and an unknown car leaves nothing to write, so
    // otherwise written stays empty and page() returns nothing.
    if (page.size() == SettingsBlock::Size && plan.known) {
        // written starts as the bytes read; assemble() lays the planned flags and the preset's car
        // over them and seal() sets the check last.
        plan.base = page;
        plan.written = page;
        auto* bytes = reinterpret_cast<quint8*>(plan.written.data());
        SettingsBlock::assemble(bytes, plan.planned, preset.carNumber);
        SettingsBlock::seal(bytes);
    }
    return plan;
}

// An empty written (no page, or an unknown car) never counts as unchanged.
bool PresetPlan::unchanged() const { return !written.isEmpty() && written == base; }

int PresetPlan::settingsOnAfter() const { return int(planned.count(true)); }

QString PresetPlan::unknownCarText() const
{
    return tr("Автомобиля %1 «%2» из шаблона «%3» нет в базе модуля: шаблон не применён.")
        .arg(preset.carNumber)
        .arg(preset.carName, preset.name);
}

QString PresetPlan::leftOutText() const
{
    if (left.isEmpty())
        return QString();
    const QStringList titles = SettingsBlock::settingTitles();
    QStringList names;
    for (int k : left)
        names << tr("«%1» (%2)").arg(titles.value(k), stateText(planned.value(k)));
    return tr("Автомобиль «%1» не поддерживает, оставлено как в модуле: %2")
        .arg(preset.carName, names.join(QStringLiteral(", ")));
}

QString PresetPlan::changesText(const QString& carBeforeName) const
{
    const QStringList titles = SettingsBlock::settingTitles();
    // With no car before, a dash is shown; the name is appended only when both the number and a
    // name exist.
    QString before = carBefore ? QString::number(*carBefore) : QStringLiteral("—");
    if (carBefore && !carBeforeName.isEmpty())
        before += QLatin1Char(' ') + carBeforeName;
    // An erased page holds nothing to compare with: the page to be written, as it will be.
    QStringList lines { intact ? tr("Автомобиль: %1 → %2").arg(before, preset.carText())
                               : tr("Автомобиль: %1").arg(preset.carText()) };
    // Every setting is listed, not only those that change, and each unoffered one is marked
    // whether or not the preset wanted another value.
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        QString line = intact
            ? tr("%1: %2 → %3")
                  .arg(titles.value(k), stateText(held.value(k)), stateText(planned.value(k)))
            : tr("%1: %2").arg(titles.value(k), stateText(planned.value(k)));
        if (unoffered.contains(k))
            line += tr(" (автомобиль не поддерживает)");
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
