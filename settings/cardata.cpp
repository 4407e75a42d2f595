/*
 * Registers CarData and CarData* by name with Qt's meta-type system.
 */
#include "cardata.h"

void registerCarDataMetaType()
{
    qRegisterMetaType<CarData>("CarData");
    qRegisterMetaType<CarData*>("CarData*");
}
