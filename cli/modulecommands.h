#pragma once

#include "cardata.h"
#include "clioutput.h"
#include "clirequest.h"
#include "exitcode.h"
#include "firmwarerecovery.h"
#include "modulebus.h"
#include "moduleconnection.h"
#include "progressbar.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <vector>

// The commands that work with one module: the module is chosen on the bus, held and opened, its
// information read, and the command runs the programmer's own operations on it. Everything the
// module is asked, checked, backed up and journalled is the operations'; here are only the
// choice of the module, the questions and the output.
class ModuleCommands {
public:
    ModuleCommands(const CliRequest& request, const CliOutput& output);
    ExitCode run();

    // Asks on the terminal, or says why it cannot: with --yes the answer is yes.
    static bool confirmed(bool yes, const QString& question);
    // Says on stderr why a file the user named cannot be read.
    static bool readableFile(const QString& path);
    QJsonObject infoJson(quint32 flashSize) const;

private:
    ExitCode runOn(const ModuleBus::Choice& choice);
    ExitCode info();
    ExitCode cars();
    ExitCode settings();
    ExitCode set();
    ExitCode backup();
    ExitCode restore();
    ExitCode flash();
    // The file flash writes: the one named, or the library's for --latest and --resume.
    std::optional<QString> fileToFlash(ExitCode* code) const;
    static ExitCode flashOutcome(const OperationOutcome& written);

    // The settings and the car database, with the database's progress shown.
    OperationOutcome readModule();
    // The same, refused for a module whose settings cannot be read or whose page is damaged.
    ExitCode readAll();
    ExitCode refuse(const QString& text) const;
    static void tellInterrupted(const OperationOutcome& identified);
    static void tellBackup(const OperationOutcome& outcome);
    static void addBackup(QJsonObject& document, const OperationOutcome& outcome);
    const CarData* groupOf(quint16 car) const;
    std::optional<quint16> carNamed(const QString& name, QString* error) const;
    QJsonObject settingsJson() const;
    QString settingsText() const;
    ModuleOperations::Hooks hooks();

    const CliRequest& request;
    const CliOutput& output;
    ModuleConnection connection;
    quint8 functionality = 0;
    QString devicePath;
    QString pageBackup; // where the operations kept the page readAll() read
    // The module's last write, when it was a firmware write cut off part-way.
    std::optional<FirmwareRecovery> recovery;
    // The question before the write said the module's car database goes: not asked again.
    bool carDatabaseToldOf = false;
    std::vector<std::unique_ptr<CarData>> database;
    std::unique_ptr<ProgressBar> progress;
};
