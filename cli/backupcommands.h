#pragma once

#include "backupreading.h"
#include "modulecommand.h"

#include <QString>

#include <optional>

// backup and restore: the settings page kept in the data folder or a file the user names, and
// put back from one with the programmer's checks.
class BackupCommands : public ModuleCommand {
public:
    BackupCommands(const CliRequest& request, const CliOutput& output);
    std::optional<CliOutput::Failure> fileProblem() override;

protected:
    ExitCode perform() override;

private:
    ExitCode backup();
    ExitCode restore();
    QString backupTarget() const;

    // restore FILE: the backup as read and judged before the module was waited for.
    std::optional<BackupReading> namedBackup;
};
