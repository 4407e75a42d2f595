#pragma once

// What a script sees of a command: the exit statuses are part of the command line's interface
// and never change meaning.
enum class ExitCode {
    Done = 0,
    Usage = 2,
    NoModule = 3, // none, more than one without --path, or busy with another program
    FileRefused = 4, // CRC-32, identifier, unreadable or malformed
    ModuleFailed = 5,
    VerifyMismatch = 6,
    // The firmware was written, the preset asked for with it was not: the module runs the new
    // firmware without the settings the job was for.
    NotConfigured = 7,
    // The central record was asked (record status and sync, --record) and could not be reached
    // or refused: the journal on this machine is as it was.
    RecordUnavailable = 8,
    // Stopped by a signal: the process ends with 128 + its number (InterruptWatch::exitStatus).
    Interrupted = 130,
};
