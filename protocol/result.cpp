/*
 * Registers Result under its name so that queued signals can carry it by value.
 */
#include "result.h"

void registerResultMetaType() { qRegisterMetaType<Result>("Result"); }
