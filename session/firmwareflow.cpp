#include "firmwareflow.h"

void FirmwareFlow::reset() { *this = FirmwareFlow(); }
