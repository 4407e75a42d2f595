#pragma once

#include "backupreading.h"
#include "modulecommand.h"

#include <QString>

#include <optional>

// backup and restore: the settings page kept in the data folder or a file the user names, and
// put back from one with the programmer's checks.
class BackupCommands : public ModuleCommand {
public:
    enum class Kind { Backup, Restore };

    BackupCommands(const CliRequest& request, const CliOutput& output, Kind kind);
    std::optional<CliOutput::Failure> fileProblem() override;
    // A backup's file is the one it writes: refused, it is said at once, on no module.
    bool journalsRefusedFile() const override { return kind == Kind::Restore; }

protected:
    ExitCode perform() override;
    ExitCode refuseFile(const CliOutput::Failure& problem) override;

private:
    ExitCode backup();
    ExitCode restore();
    QString backupTarget() const;

    const Kind kind;

    // restore FILE: the backup as read and judged before the module was waited for.
    std::optional<BackupReading> namedBackup;
};
