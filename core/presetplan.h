#pragma once

#include "modulestate.h"
#include "preset.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// How a preset goes onto a module: its car, if the car database the module holds (or will hold)
// has it, and each of its settings that car offers. A setting the car does not offer is left as
// the module holds it, as the settings panel leaves it: one rule for presets and for switching
// settings by hand. The plan names those with the value they keep, so the user hears what the
// module will really do.
class PresetPlan {
public:
    // `held` are the fourteen settings the write starts from (the panel's, or the page's).
    // `car` is the preset's car as the database describes it; nothing when the database lacks
    // it (the plan is then refused).
    // `carBefore` is the car the settings are held for, named in changesText().
    PresetPlan(const Preset& preset, const QList<bool>& held, const std::optional<CarOffer>& car,
        std::optional<quint16> carBefore = std::nullopt);
    // The same onto a page as read from the module: its settings are held; an erased or damaged
    // page holds the defaults a page written anew starts from. page() is then the page to write.
    static PresetPlan onPage(
        const Preset& preset, const QByteArray& page, const std::optional<CarOffer>& car);

    bool carKnown() const { return known; }
    // The preset the plan is made from.
    const Preset& source() const { return preset; }
    quint16 carNumber() const { return preset.carNumber; }
    // The fourteen settings to write.
    QList<bool> settings() const { return planned; }
    // The fourteen the write starts from.
    QList<bool> heldSettings() const { return held; }
    // The preset's settings (0..13) that the car does not offer and that differ from the held.
    QList<int> leftOut() const { return left; }
    // onPage(): the whole page to write, its block check sealed, computed once: what the
    // question shows and what the module receives. Empty for a plan made without a page.
    QByteArray page() const { return written; }
    // onPage(): the page as read already holds the plan, so nothing needs writing.
    bool unchanged() const;
    // onPage(): the page as read was intact, so a backup of it can be kept before the write.
    bool pageIntact() const { return intact; }
    // The car the write starts from: the page's, or the one given; nothing when there is none.
    std::optional<quint16> carNumberBefore() const { return carBefore; }
    // How many of the fourteen are on after the write.
    int settingsOnAfter() const;

    // For the user: the preset's car is missing from the module's database.
    QString unknownCarText() const;
    // For the user: which settings were left out, each with the value it keeps; empty when none.
    QString leftOutText() const;
    // For the question: the car (named `carBeforeName` when known), then every setting, now and
    // after, one a line; over an erased or damaged page, only what the page will hold.
    QString changesText(const QString& carBeforeName = QString()) const;

private:
    Preset preset;
    bool known = false;
    QList<bool> held;
    QList<bool> planned;
    QList<int> left;
    QList<int> unoffered; // every setting the car does not offer
    QByteArray base; // onPage(): the page as read
    QByteArray written; // onPage(): the page to write
    std::optional<quint16> carBefore; // the car an intact page names
    bool intact = true; // onPage(): whether the page as read was intact
};
