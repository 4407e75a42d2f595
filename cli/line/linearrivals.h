#pragma once

#include "modulebus.h"

#include <QList>

#include <optional>

// flash --all --wait: the modules of a line as an operator plugs them into a hub, one after
// another. The first is waited for as long as --wait says; from then on the bus is watched until
// no new module has come for a moment, so that a hub filled by hand is written whole and not
// just its first module. What it waits for is said on stderr, once, and each module as it comes.
class LineArrivals {
public:
    static constexpr int SettleMs = 2000;

    // The modules on the bus once it has settled; empty when none came in time or a stop
    // (Ctrl+C) came before the first one.
    static QList<ModuleBus::Module> gather(std::optional<int> waitSeconds);

    // How long the bus must stay without a new module: the simulated bus's tests lengthen it, so
    // that a module they plug in after another is sure to be in time on a loaded machine.
    static void setSettleMs(int ms);
};
