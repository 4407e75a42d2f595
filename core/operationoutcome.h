#pragma once

#include "firmwarefacts.h"
#include "firmwarerecovery.h"
#include "journalentry.h"
#include "result.h"

#include <QList>
#include <QString>

#include <optional>

// What a module operation came to: every Result it reported (the last one decides), and when it
// failed, why and the box the user is shown. The journal holds the same texts.
struct OperationOutcome {
    enum class Failure {
        None,
        Module, // an exchange with the module failed
        Verify, // the page read back differs from the page written, or the firmware version the
                // module reports after a write is not the file's
        FileRefused, // a firmware file: CRC-32, identifier, unreadable or malformed
        BackupRefused, // a backup file: damaged, truncated, of another format
        OtherDevice, // a backup made for another identifier
        Declined, // the user did not confirm (a backup of another serial number, a firmware
                  // file without a car database)
        UnknownCar, // the backup's car is not in the module's car database
        NoPage, // the module's current page could not be read or is damaged
        Busy, // another program holds the module
        BackupNotKept, // the page the module gave could not be kept as a backup: not written over
        JournalNotKept, // the journal's line before the write could not be written: not begun
        Interrupted, // a stop was asked for before anything was written
        PageChanged, // the page changed since the panel read it, and the user chose to reload
    };

    QList<Result> reports;
    Failure failure = Failure::None;
    // Of a firmware file refused for its signature, the command line's kind of it ("unsigned",
    // "bad-signature", "untrusted-key", "revoked-key", "signature-mismatch"); empty otherwise.
    QString kind;
    QString title; // the box's text and informative text; empty when nothing is to be shown
    QString text;
    bool warning = false; // a warning rather than an error box
    QString backupPath; // the backup taken before the operation, if one was
    bool noBackup = false; // a backup was due and the module could not give its page
    // Writes to this module that an earlier program began and never ended, found by info().
    QList<JournalEntry> interrupted;
    // Found by info(): the module's last write was a firmware write cut off part-way.
    std::optional<FirmwareRecovery> recovery;
    // Newer firmware for the module in the library, when the caller asked for it.
    std::optional<FirmwareFacts> newerFirmware;
    // Of a firmware write: the version the module reported when it was asked right after
    // (empty when it did not answer), and whether that is the file's.
    QString versionAfter;
    std::optional<bool> versionMatches;
    // A firmware write that failed once the module had begun taking it: the module may hold part
    // of the firmware and need it written whole (the journal keeps what to write).
    bool firmwareCut = false;

    bool ok() const { return failure == Failure::None; }
    // The last report, or a Result with ErrInternal when there was none.
    Result result() const;
    // The text the journal and the command line give for the failure: title and text on one line.
    QString errorLine() const;
    // Lines made one: each that does not end a sentence gets its full stop, so a title and its
    // text read as two sentences ("Модуль занят. С модулем работает…").
    static QString oneLine(const QString& lines);

    // The module failed an exchange: its last report's words, in an error box.
    static OperationOutcome moduleFailure(const QList<Result>& reports);
    // Refused before or without the module: the failure and its box.
    static OperationOutcome refusal(
        Failure failure, const QString& title, const QString& text, bool warning);
    // `outcome` with the backup that `before` took, or said it could not.
    static OperationOutcome withBackupOf(OperationOutcome outcome, const OperationOutcome& before);
};
