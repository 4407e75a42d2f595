#pragma once

#include "firmwarerecovery.h"

#include <QString>

// What the programmer's boxes and the command line say of firmware files and writes beyond the
// file checks: a file without a car database, the version the module reports after a write, a
// write cut off.
class FirmwareTexts {
public:
    // A file with no section for the outer flash: the erase before the write takes the car
    // database with it.
    static QString noCarDatabaseTitle();
    // What happens, then the question.
    static QString noCarDatabaseText(const QString& fileName);
    static QString noCarDatabaseExplanation(const QString& fileName);

    // After a write, the module reports a version other than the file's.
    static QString versionMismatchTitle();
    static QString versionMismatchText(const QString& fileVersion, const QString& moduleVersion);

    // After a write, the module did not tell its version: the write is not confirmed.
    static QString versionNotConfirmedText();

    // The cut write: when, which file, how far; `time` as the caller shows times.
    static QString recoveryTitle();
    static QString recoveryText(const FirmwareRecovery& recovery, const QString& time);
    // Added under it: the question, or where to find the file when the library lacks it.
    static QString recoveryQuestion();
    // With the content's SHA-256 when the journal has it: no other copy may stand in for it.
    static QString recoveryFileMissing(const QString& fileName, const QString& sha256 = QString());
    // The command line's way to write it again.
    static QString recoveryCommand();
    // The cut write's copy is no longer signed by the key that signed that write.
    static QString recoverySignerLost(const QString& fileName, const QString& keyId);
    // Said in the questions before an unsigned file is written under the `warn` policy.
    static QString unsignedNote();
    // "записано 96 из 256 блоков (37 %)"; empty when unknown.
    static QString progressText(const JournalEntry& write);
    // Who signed the file a journal line names, as the line keeps it (a key id, "unsigned",
    // "unverified"): "подпись ключом …", "без подписи", "подпись не проверена"; empty for a line
    // of before signatures.
    static QString signerText(const QString& journalSigner);
};
