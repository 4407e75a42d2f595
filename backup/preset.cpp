#include "preset.h"

int Preset::settingsOn() const { return int(settings.count(true)); }
