#pragma once

#include "cardata.h"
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

// One command on one module: the module held, opened and identified, then the command's own
// work on it (see the subclasses). Everything the module is asked, checked, backed up and
// journalled is the operations'; here is what the commands share: the operations' questions
// asked on the terminal, the page and car database read, failures told, the settings shown.
//
// The reads a command makes on its way (identifying the module, reading its page before a
// write, checking it after) keep their backups but write no journal line: each command leaves
// one entry, info, settings and cars a read, backup a backup, the others their write or why
// it was refused.
class ModuleCommand {
public:
    ModuleCommand(const CliRequest& request, const CliOutput& output);
    virtual ~ModuleCommand() = default;
    ModuleCommand(const ModuleCommand&) = delete;
    ModuleCommand& operator=(const ModuleCommand&) = delete;

    // What is wrong with the command's file, found before the module is waited for.
    virtual std::optional<CliOutput::Failure> fileProblem() { return std::nullopt; }
    // Whether a file refused for its own sake is journalled on its module as the write it
    // refuses (and so is told on the module when the module is there already).
    virtual bool journalsRefusedFile() const { return true; }
    // The preset the command applies, read before the module is waited for.
    void usePreset(std::optional<Preset> preset) { namedPreset = std::move(preset); }
    // The module opened and identified, then the command; a file refused for its own sake
    // (`problem`) is journalled as the write it refuses.
    ExitCode runOn(
        const ModuleBus::Module& module, const std::optional<CliOutput::Failure>& problem);

protected:
    // What the module's information says it can do; the same bits ask the reader for the car
    // database and the settings page.
    static constexpr quint8 FirmwareFunction = 1;
    static constexpr quint8 DatabaseFunction = 2;
    static constexpr quint8 SettingsFunction = 4;

    // The command itself, on the module identified.
    virtual ExitCode perform() = 0;
    // Whether identifying the module is the command's own read, journalled as one.
    virtual bool identifyingIsTheRead() const { return false; }
    // A file refused for its own sake, on the module identified: journalled as the refused
    // firmware write it is, and said as the file was judged.
    virtual ExitCode refuseFile(const CliOutput::Failure& problem);

    // The settings and the car database, with the database's progress shown.
    OperationOutcome readModule();
    // The same, refused for a module whose settings cannot be read; `damagedRefused` refuses a
    // damaged page too.
    ExitCode readAll(bool damagedRefused);
    // A write refused before it began: journalled as refused, then reported.
    ExitCode refuseWrite(JournalEntry::Operation operation, ExitCode code, const QString& kind,
        const QString& text, const QString& file = QString());
    ExitCode report(const OperationOutcome& outcome);
    static void tellBackup(const OperationOutcome& outcome);
    static void addBackup(QJsonObject& document, const OperationOutcome& outcome);
    // A write the user or the command turned down, as the journal records it.
    static OperationOutcome refusal(const QString& text);
    static const quint8* pageBytes(const QByteArray& page);
    const CarData* groupOf(quint16 car) const;
    QJsonObject settingsJson() const;
    QString settingsText() const;

    const CliRequest& request;
    const CliOutput& output;
    ModuleConnection connection;
    quint8 functionality = 0;
    QString devicePath;
    QByteArray modulePath; // as the bus gave it: a name of bytes
    QString pageBackup; // where the operations kept the page readAll() read
    std::optional<Preset> namedPreset;
    // The module's last write, when it was a firmware write cut off part-way.
    std::optional<FirmwareRecovery> recovery;
    // The question before the write said the module's car database goes: not asked again.
    bool carDatabaseToldOf = false;
    std::vector<std::unique_ptr<CarData>> database;
    std::unique_ptr<ProgressBar> progress;

private:
    static void tellInterrupted(const OperationOutcome& identified);
    ModuleOperations::Hooks hooks();

    bool goneOnWithoutBackup = false; // the user agreed to write a page that has no backup
    // The last question the operations asked, and how: one nobody could answer is reported so.
    QString lastQuestion;
    Confirmation::Answer lastAnswer = Confirmation::Answer::Yes;
};
