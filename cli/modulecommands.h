#pragma once

#include "backupreading.h"
#include "cardata.h"
#include "checkedfirmware.h"
#include "clioutput.h"
#include "clirequest.h"
#include "confirmation.h"
#include "exitcode.h"
#include "firmwarerecovery.h"
#include "modulebus.h"
#include "moduleconnection.h"
#include "preset.h"
#include "progressbar.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <vector>

// The commands that work with one module: the module is chosen on the bus, held and opened, its
// information read, and the command runs the programmer's own operations on it. Everything the
// module is asked, checked, backed up and journalled is the operations'; here are only the
// choice of the module, the questions and the output.
//
// The reads a command makes on its way (identifying the module, reading its page before a
// write, checking it after) keep their backups but write no journal line: each command leaves
// one entry, info, settings and cars a read, backup a backup, the others their write or why
// it was refused.
class ModuleCommands {
public:
    ModuleCommands(const CliRequest& request, const CliOutput& output);
    ExitCode run();

    // Why a file the user named cannot be read, or nothing when it can.
    static std::optional<QString> unreadable(const QString& path);
    // A firmware file judged on its own, before any module: readable, CRC-32, parsed, all on
    // the bytes read once (the caller keeps them for the write). The failure to report, or
    // nothing.
    static std::optional<CliOutput::Failure> firmwareFileProblem(
        const CheckedFirmware& firmware, const QString& path);
    // The kind a refused firmware file is reported with: "bad-crc", "other-device", ...
    static QString firmwareKind(const OperationOutcome& outcome);

private:
    // What is wrong with the command's file, found before the module is waited for.
    std::optional<CliOutput::Failure> fileProblem();
    ExitCode runOn(
        const ModuleBus::Module& module, const std::optional<CliOutput::Failure>& problem);
    ExitCode info();
    ExitCode cars();
    ExitCode settings();
    ExitCode set();
    ExitCode backup();
    ExitCode restore();
    ExitCode flash();
    ExitCode setPreset();
    ExitCode savePreset();
    ExitCode installationReport();
    // flash --preset: the module configured after its firmware write; Done when it was.
    ExitCode configureAfterFlash(QJsonObject& document, const Preset& preset);
    std::optional<ExitCode> planPreset(const Preset& preset, const CheckedFirmware& firmware);

    // The settings and the car database, with the database's progress shown.
    OperationOutcome readModule();
    // The same, refused for a module whose settings cannot be read; `damagedTold` refuses a
    // damaged page too.
    ExitCode readAll(bool damagedRefused);
    // A write refused before it began: journalled as refused, then reported.
    ExitCode refuseWrite(JournalEntry::Operation operation, ExitCode code, const QString& kind,
        const QString& text, const QString& file = QString());
    ExitCode report(const OperationOutcome& outcome);
    static void tellInterrupted(const OperationOutcome& identified);
    // The bytes flash writes: the named file's as fileProblem() read them, or the library's for
    // --latest and --resume.
    std::optional<CheckedFirmware> fileToFlash(ExitCode* code) const;
    ExitCode flashOutcome(const OperationOutcome& written);
    static void tellBackup(const OperationOutcome& outcome);
    static void addBackup(QJsonObject& document, const OperationOutcome& outcome);
    const CarData* groupOf(quint16 car) const;
    std::optional<quint16> carNamed(const QString& name, QString* error, QString* kind) const;
    QJsonObject settingsJson() const;
    QString settingsText() const;
    QString backupTarget() const;
    ModuleOperations::Hooks hooks();

    const CliRequest& request;
    const CliOutput& output;
    ModuleConnection connection;
    quint8 functionality = 0;
    QString devicePath;
    QByteArray modulePath; // as the bus gave it: a name of bytes

    QString pageBackup; // where the operations kept the page readAll() read
    // flash FILE: the file as read and judged before the module was waited for.
    std::optional<CheckedFirmware> namedFirmware;
    std::optional<BackupReading> namedBackup;
    std::optional<Preset> namedPreset;
    // The module's last write, when it was a firmware write cut off part-way.
    std::optional<FirmwareRecovery> recovery;
    // The question before the write said the module's car database goes: not asked again.
    bool carDatabaseToldOf = false;
    bool goneOnWithoutBackup = false; // the user agreed to write a page that has no backup
    std::vector<std::unique_ptr<CarData>> database;
    std::unique_ptr<ProgressBar> progress;
    // The last question the operations asked, and how: one nobody could answer is reported so.
    QString lastQuestion;
    Confirmation::Answer lastAnswer = Confirmation::Answer::Yes;
};
