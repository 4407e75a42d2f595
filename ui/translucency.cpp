/*
 * Keeps the last answer of the compositing probe and the clear colour that goes with it; only
 * lookAgain changes it.
 */
#include "translucency.h"

#include "compositingmanager.h"

Translucency::Translucency()
    : composited(&CompositingManager::isRunning)
{
}

void Translucency::setProbe(std::function<bool()> probe) { composited = std::move(probe); }

bool Translucency::lookAgain()
{
    const bool now = composited();
    // Translucency starts off, so a first probe that finds a compositor counts as a change.
    if (now == translucent)
        return false;
    translucent = now;
    return true;
}

bool Translucency::on() const { return translucent; }

QColor Translucency::clearColour() const
{
    return translucent ? QColor(Qt::transparent) : QColor(0x1a, 0x22, 0x2c);
}
