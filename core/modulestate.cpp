/*
 * Answers the state's questions about its page and car names, and resets it whole.
 */
#include "modulestate.h"

#include "settingsblock.h"

bool ModuleState::pageKnown() const { return page.size() == SettingsBlock::Size; }

QString ModuleState::carName(quint16 number) const { return carNames.value(number); }

void ModuleState::forget() { *this = ModuleState(); }
