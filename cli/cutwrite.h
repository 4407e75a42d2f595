#pragma once

#include "clioutput.h"
#include "operationoutcome.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A firmware write that broke off once the module had begun taking it, told so that the
// technician knows what the module now holds and how to go on: whether it left the bus, that it
// may hold part of a firmware, and the command that writes it whole.
class CutWrite {
public:
    // Nothing when `outcome` is no firmware write cut part-way. `path` is where the module was
    // on the bus, `serial` its serial number; `retried`: the run writes the module again by
    // itself once it is plugged in again (flash --each), so no command is to be typed.
    static std::optional<CliOutput::Failure> failure(const OperationOutcome& outcome,
        const QByteArray& path, const QString& serial, bool retried = false);
    // A module that failed an exchange because it left the bus (outside a firmware write under
    // way): told as a module that left, not as the exchange alone. Nothing otherwise.
    static std::optional<CliOutput::Failure> lost(
        const OperationOutcome& outcome, const QByteArray& path, const QString& serial);
};
