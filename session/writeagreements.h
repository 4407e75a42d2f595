#pragma once

#include "operationhooks.h"

#include <QString>

#include <functional>

// What the user agreed to before the next write began, so that its questions are not asked
// twice: an erased or damaged page written over without a backup (agreed in a preset's
// question), and the questions of a cut firmware write, answered by the one OK of the offer to
// write it again. Each agreement is taken by the next command only. Reset when the module
// changes.
class WriteAgreements {
public:
    using Confirm = std::function<bool(const QString& text, const QString& infText)>;

    void reset();
    void agreeWithoutBackup() { withoutBackup = true; }
    // The offer's file is being chosen (`chosen`: it was in the library) on its way to the write.
    void recoveryChosen(bool chosen) { recoveryWrite = chosen; }
    // A button was pressed: only the recovery's own choice and the write it leads to keep the
    // offer's answers, and the write takes them.
    void pressed(quint8 code);
    // The hooks of the command that takes the agreements, `confirm` asking the user otherwise.
    void apply(OperationHooks& hooks, const Confirm& confirm);

private:
    bool withoutBackup = false;
    // From the offer's OK to the write it leads to.
    bool recoveryWrite = false;
    // Taken by the write.
    bool recoveryAgreed = false;
};
