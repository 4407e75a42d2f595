#include "top.h"

#include "job.h"
