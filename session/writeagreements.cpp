#include "writeagreements.h"

#include "buttoncode.h"
#include "sessiontexts.h"

#include <utility>

void WriteAgreements::reset() { withoutBackup = recoveryWrite = recoveryAgreed = false; }

void WriteAgreements::pressed(quint8 code)
{
    if (code == ButtonCode::SaveFirmware)
        recoveryAgreed = std::exchange(recoveryWrite, false);
    else if (code != ButtonCode::LibraryFirmware)
        recoveryWrite = false;
}

void WriteAgreements::apply(OperationHooks& hooks, const Confirm& confirm)
{
    // The cut write asked about the car database and the backup before it began; the offer's one
    // OK that writes it again answers them for the same file.
    if (std::exchange(recoveryAgreed, false)) {
        hooks.withoutBackup = [](const QString&, const QString&) { return true; };
        hooks.withoutCarDatabase = [](const QString&, const QString&) { return true; };
    }
    // Only the erased or damaged page the user was told of is taken as agreed; a module that
    // refuses to give its page is asked about as ever.
    if (std::exchange(withoutBackup, false)) {
        hooks.withoutBackup = [confirm](const QString& text, const QString& infText) {
            return infText == SessionTexts::noBackupText(SessionTexts::noBackupDamaged())
                || confirm(text, infText);
        };
    }
}
