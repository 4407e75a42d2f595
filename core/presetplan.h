#pragma once

#include "modulestate.h"
#include "preset.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// How a preset goes onto a module: its car, if the module's car database has it, and each of
// its settings that car offers. A setting the car does not offer is left as the module holds it,
// as the settings panel leaves it; the plan names those, so the user hears what was left out.
class PresetPlan {
public:
    // `car` is the preset's car as the module's database describes it; nothing when the
    // database lacks it (the plan is then refused).
    PresetPlan(const Preset& preset, const QList<bool>& current, const std::optional<CarOffer>& car);

    bool carKnown() const { return known; }
    quint16 carNumber() const { return preset.carNumber; }
    // The fourteen settings to write.
    QList<bool> settings() const { return planned; }
    // The preset's settings (0..13) that the car does not offer and that differ from the module's.
    QList<int> leftOut() const { return left; }

    // For the user: the preset's car is missing from the module's database.
    QString unknownCarText() const;
    // For the user: which settings were left out and why; empty when none.
    QString leftOutText() const;

private:
    Preset preset;
    bool known = false;
    QList<bool> planned;
    QList<int> left;
};
