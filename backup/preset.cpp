/*
 * These are two small readings of a Preset for display: how many settings are on, and the car's
 * label.
 */
#include "preset.h"

int Preset::settingsOn() const { return int(settings.count(true)); }

QString Preset::carText() const
{
    const QString name = carName.trimmed();
    return name.isEmpty() ? QString::number(carNumber)
                          : QStringLiteral("%1 %2").arg(carNumber).arg(name);
}
