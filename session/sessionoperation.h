#pragma once

#include "operationoutcome.h"

#include <functional>

class ModuleOperations;

// What a command session runs in its thread: a flow's operation on the module, given the
// module's operations for the session, to its outcome.
using SessionOperation = std::function<OperationOutcome(ModuleOperations&)>;
