#pragma once

#include "backuprecord.h"

#include <QString>

// Why a backup file was not taken. Every reason but None means the file was refused and
// nothing was changed; the text says so to the user.
enum class BackupProblem {
    None,
    CannotOpen,
    NotABackup, // another format, or not even JSON
    NewerFormat,
    Damaged, // a field missing, of the wrong kind, or truncated
    PageDamaged, // the page's own block check does not match
    Contradicts, // the car or settings written out do not match the page
    CannotWrite,
};

// The outcome of reading a backup: the record, or the reason it was refused with its text.
struct BackupReading {
    BackupRecord record;
    BackupProblem problem = BackupProblem::None;
    QString message;

    bool ok() const { return problem == BackupProblem::None; }
};
