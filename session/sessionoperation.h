#pragma once

#include "operationoutcome.h"

#include <functional>

class ModuleOperations;

// What a command session runs: a flow's operation on the module, in the session's thread, given
// the module's operations for the session; and what that flow makes of its outcome, back in the
// controller's thread once the operation ended. The flow that starts a session is the one that
// ends it.
struct SessionOperation {
    using Run = std::function<OperationOutcome(ModuleOperations&)>;
    using Finished = std::function<void(const OperationOutcome&)>;

    Run run;
    Finished finished;
};
