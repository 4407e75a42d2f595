#include "backupcommands.h"

#include "backupfile.h"
#include "backupformat.h"
#include "backupstore.h"
#include "filename.h"
#include "outputfile.h"
#include "sessiontexts.h"

#include <QCoreApplication>
#include <QDateTime>

BackupCommands::BackupCommands(const CliRequest& request, const CliOutput& output, Kind kind)
    : ModuleCommand(request, output)
    , kind(kind)
{
}

// Judged before the module is waited for: a file that cannot be taken is said at once, not after
// the module came.
std::optional<CliOutput::Failure> BackupCommands::fileProblem()
{
    if (kind == Kind::Restore) {
        // Read once: what is judged now is what is put back, whatever the file holds later.
        namedBackup = BackupFile::read(request.file);
        const BackupReading& reading = *namedBackup;
        if (reading.ok())
            return std::nullopt;
        // Named, whatever the fault: a missing file is said as the file it is, as every command
        // that reads one says it.
        return CliOutput::Failure { ExitCode::FileRefused,
            reading.problem == BackupProblem::CannotOpen ? QStringLiteral("file-unreadable")
                                                         : QStringLiteral("backup-refused"),
            SessionTexts::backupRefusedTitle() + QLatin1Char('\n')
                + FileName::absolute(request.file) + QStringLiteral(": ") + reading.message };
    }
    if (request.file.isEmpty() || OutputFile::isFolder(request.file))
        return std::nullopt;
    return OutputFile(request.file, request.yes || request.force)
        .allowed(QCoreApplication::translate("ModuleCommands", "Резервная копия не записана."));
}

ExitCode BackupCommands::perform() { return kind == Kind::Restore ? restore() : backup(); }

// Journalled as the refused restore it is, and said as the file was judged: by name, with the
// kind its fault has, as when no module is there.
ExitCode BackupCommands::refuseFile(const CliOutput::Failure& problem)
{
    connection.operations().restoreFile(request.file);
    progress.reset();
    return CliOutput::fail(problem.code, problem.kind, problem.message);
}

// Where `backup FILE` writes: the file, or in a folder named as FILE, a file named after the
// module and the time.
QString BackupCommands::backupTarget() const
{
    if (!OutputFile::isFolder(request.file))
        return FileName::absolute(request.file);
    const ModuleState& state = connection.state();
    return FileName::absolute(request.file + QLatin1Char('/')
        + BackupStore::folderName(state.identifier, state.serial) + QLatin1Char('-')
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"))
        + QStringLiteral(".json"));
}

ExitCode BackupCommands::backup()
{
    // With the database, so the backup names the car as well as its number.
    const ExitCode read = readAll(true);
    if (read != ExitCode::Done)
        return read;
    ModuleOperations& operations = connection.operations();
    OperationOutcome made;
    made.backupPath = pageBackup;
    if (!request.file.isEmpty()) {
        const QString target = backupTarget();
        const BackupRecord record = operations.backupOf(connection.state().page);
        const BackupReading written = OutputFile(target, true).writeBackup(record);
        if (!written.ok()) {
            made.failure = OperationOutcome::Failure::BackupNotKept;
            made.text = written.message;
            operations.record(JournalEntry::Operation::Backup, made, target);
            return CliOutput::fail(
                ExitCode::FileRefused, QStringLiteral("file-unwritable"), written.message);
        }
        made.backupPath = target;
    }
    // The page is whole (readAll() saw to it) and the module identified: only the store failed.
    if (made.backupPath.isEmpty()) {
        made.failure = OperationOutcome::Failure::BackupNotKept;
        made.text = BackupFormat::problemText(BackupProblem::CannotWrite) + QStringLiteral(": ")
            + BackupStore().folderFor(connection.state().identifier, connection.state().serial);
        operations.record(JournalEntry::Operation::Backup, made);
        return CliOutput::fail(
            ExitCode::ModuleFailed, QStringLiteral("backup-not-kept"), made.text);
    }
    operations.record(JournalEntry::Operation::Backup, made, made.backupPath);
    output.result(QJsonObject { { "backup", made.backupPath },
                      { "identifier", connection.state().identifier },
                      { "serial", connection.state().serial } },
        made.backupPath);
    return ExitCode::Done;
}

ExitCode BackupCommands::restore()
{
    // The car database is read first, so a backup whose car this module does not know is
    // refused; the page itself is the operation's to judge. The file was read and judged before
    // the module was waited for.
    const BackupReading reading = namedBackup ? *namedBackup : BackupFile::read(request.file);
    if (!reading.ok())
        return report(connection.operations().restoreFile(request.file));
    if (connection.state().settingsReadable) {
        const OperationOutcome read = readModule();
        if (!read.ok())
            return report(read);
    }
    const OperationOutcome restored
        = connection.operations().restore(reading.record, FileName::absolute(request.file));
    tellBackup(restored);
    if (!restored.ok())
        return report(restored);
    QJsonObject document = settingsJson();
    addBackup(document, restored);
    output.result(document, settingsText());
    return ExitCode::Done;
}
