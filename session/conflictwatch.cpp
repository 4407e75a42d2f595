/*
 * Only changes are reported: two or more modules begin a conflict.
 */
#include "conflictwatch.h"

ConflictWatch::Change ConflictWatch::see(int modules)
{
    const bool now = modules >= 2;
    if (now == conflict)
        return Change::None;
    conflict = now;
    return now ? Change::Began : Change::Ended;
}
