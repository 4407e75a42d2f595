#pragma once

#include "clirequest.h"
#include "firmwarefacts.h"

#include <QString>

#include <optional>

// Whether flash may write a file into a module of the version it runs: a newer file always; the
// same version or an older one only with the option that says so, never as a side effect of a
// script that meant to update. A cut write written again is the same file as before, whatever
// the module reports now.
class VersionGate {
public:
    struct Refusal {
        QString kind;
        QString message;
    };

    static std::optional<Refusal> check(
        const CliRequest& request, const QString& moduleVersion, const FirmwareFacts& file);
};
