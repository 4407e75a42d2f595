/*
 * Sends each command-table row to the class that does its work, choosing among variants by the
 * request's flags (record, serial, each, all, update, module, presetAction). Commands that change
 * a module get a fresh command object run by a ModuleRunner built from the same request. Commands
 * that only read one go through the local read helper with a member of ModuleReads. The rest work
 * on the journal, the data folder or the central record without a module. Failures go through
 * CliOutput::fail, which writes to stderr, keeps the first failure for the JSON error and returns
 * its status.
 */
#include "commandfunctions.h"

#include "backupcommands.h"
#include "firmwarecommands.h"
#include "firmwareupdatecommand.h"
#include "flashall.h"
#include "flashcommand.h"
#include "flasheach.h"
#include "historytable.h"
#include "interruptwatch.h"
#include "journal.h"
#include "modulebus.h"
#include "modulereads.h"
#include "modulerunner.h"
#include "presetcommands.h"
#include "recordcommands.h"
#include "reportcommand.h"
#include "setcommand.h"
#include "texttable.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <algorithm>

namespace {

// The path shared by the reading commands: one ModuleReads object holding the chosen member, run
// by a ModuleRunner built from the same request.
ExitCode read(const CliRequest& request, const CliOutput& output, ModuleReads::Read read)
{
    return ModuleRunner(request).run(std::make_unique<ModuleReads>(request, output, read));
}

} // namespace

ExitCode CommandFunctions::list(const CliRequest& request, const CliOutput& output)
{
    QJsonArray modules;
    using Align = TextTable::Align;
    TextTable table({ Align::Left, Align::Left });
    // With --serial, modules with another USB serial are left out, so an unmatched serial ends in
    // the no-module failure that names it rather than in an empty table.
    for (const ModuleBus::Module& module : ModuleBus::modules()) {
        if (!request.serial.isEmpty() && module.usbSerial != request.serial)
            continue;
        const QString path = QString::fromLocal8Bit(module.path);
        modules.append(QJsonObject { { "path", path }, { "usbSerial", module.usbSerial } });
        // An empty serial is shown as "-" in the text table only; the JSON keeps the empty string.
        table.add({ path, module.usbSerial.isEmpty() ? QStringLiteral("-") : module.usbSerial });
    }
    if (modules.isEmpty())
        return CliOutput::fail(ExitCode::NoModule, QStringLiteral("no-module"),
            request.serial.isEmpty()
                ? QCoreApplication::translate("CommandRunner", "Модуль не подключен.")
                : QCoreApplication::translate(
                    "CommandRunner", "Модуль с серийным номером %1 не подключен.")
                      .arg(request.serial));
    output.result(QJsonObject { { "modules", modules } }, table.text());
    return ExitCode::Done;
}

ExitCode CommandFunctions::info(const CliRequest& request, const CliOutput& output)
{
    return read(request, output, &ModuleReads::info);
}

ExitCode CommandFunctions::cars(const CliRequest& request, const CliOutput& output)
{
    return read(request, output, &ModuleReads::cars);
}

ExitCode CommandFunctions::settings(const CliRequest& request, const CliOutput& output)
{
    return read(request, output, &ModuleReads::settings);
}

ExitCode CommandFunctions::set(const CliRequest& request, const CliOutput& output)
{
    return ModuleRunner(request).run(std::make_unique<SetCommand>(request, output));
}

ExitCode CommandFunctions::backup(const CliRequest& request, const CliOutput& output)
{
    return ModuleRunner(request).run(
        std::make_unique<BackupCommands>(request, output, BackupCommands::Kind::Backup));
}

ExitCode CommandFunctions::restore(const CliRequest& request, const CliOutput& output)
{
    return ModuleRunner(request).run(
        std::make_unique<BackupCommands>(request, output, BackupCommands::Kind::Restore));
}

ExitCode CommandFunctions::flash(const CliRequest& request, const CliOutput& output)
{
    // --each is checked first, so with both --each and --all the modules are flashed one after the
    // other.
    if (request.each)
        return FlashEach(request, output).run();
    if (request.all) {
        // A stop that came while every module was written, and made none of them fail, still ends
        // the run as Interrupted rather than Done.
        const ExitCode code = FlashAll(request, output).run();
        return code == ExitCode::Done && InterruptWatch::interrupted() ? ExitCode::Interrupted
                                                                       : code;
    }
    return ModuleRunner(request).run(std::make_unique<FlashCommand>(request, output));
}

ExitCode CommandFunctions::history(const CliRequest& request, const CliOutput& output)
{
    if (request.record)
        return RecordCommands(request, output).history();
    const Journal journal;
    const Journal::Reading reading = journal.read();
    // Damaged lines are only noted, which --quiet silences; they do not fail the command.
    if (reading.skipped > 0)
        CliOutput::note(QCoreApplication::translate(
            "CommandRunner", "Журнал %1: пропущено повреждённых строк: %2")
                            .arg(reading.damagedFiles.join(QStringLiteral(", ")))
                            .arg(reading.skipped));
    // A serial number the journal never saw is most likely mistyped: said, not an empty list.
    const bool known = std::any_of(reading.entries.cbegin(), reading.entries.cend(),
        [&request](const JournalEntry& entry) { return entry.serial == request.serial; });
    // Only when every journal file was read: an unreadable file might hold the serial, so it is
    // not called unknown then.
    if (!request.serial.isEmpty() && !known && reading.unreadableFiles.isEmpty())
        return CliOutput::fail(ExitCode::Usage, QStringLiteral("not-in-journal"),
            QCoreApplication::translate(
                "CommandRunner", "В журнале нет модуля с серийным номером %1.")
                .arg(request.serial));
    // The history is shown before the unreadable-journal failure below. With --json the document
    // is then already written, so finish() adds no second error document, while the failure still
    // reaches stderr and sets the status.
    HistoryTable::show(reading.entries, request, output,
        QJsonObject { { "journal", journal.path() }, { "skipped", reading.skipped },
            { "unreadable", QJsonArray::fromStringList(reading.unreadableFiles) } });
    // A journal that could not be read is no empty one: the history shown lacks its lines.
    if (!reading.unreadableFiles.isEmpty())
        return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("journal-unreadable"),
            QCoreApplication::translate("CommandRunner", "Журнал не прочитан: %1")
                .arg(reading.unreadableFiles.join(QStringLiteral("; "))));
    return ExitCode::Done;
}

// Only `preset save` reads a module: the others work on the data folder alone.
ExitCode CommandFunctions::preset(const CliRequest& request, const CliOutput& output)
{
    // Every action but save, including an unknown one, goes to PresetCommands.
    if (request.presetAction != QLatin1String("save"))
        return PresetCommands(request, output).run();
    return read(request, output, &ModuleReads::savePreset);
}

// From the module plugged in; with --serial from the journal, with --record from the record.
ExitCode CommandFunctions::report(const CliRequest& request, const CliOutput& output)
{
    // --record is checked before --serial; the module plugged in is read only when neither is
    // given.
    if (request.record)
        return RecordCommands(request, output).report();
    if (!request.serial.isEmpty())
        return ReportCommand(request, output).fromJournal();
    return read(request, output, &ModuleReads::installationReport);
}

ExitCode CommandFunctions::check(const CliRequest& request, const CliOutput& output)
{
    return FirmwareCommands(request, output).check();
}

ExitCode CommandFunctions::firmware(const CliRequest& request, const CliOutput& output)
{
    // --update is checked before --module; without either, the library list comes from
    // FirmwareCommands.
    if (request.update)
        return FirmwareUpdateCommand(request, output).run();
    if (!request.module)
        return FirmwareCommands(request, output).list();
    return read(request, output, &ModuleReads::firmwareLibrary);
}

ExitCode CommandFunctions::record(const CliRequest& request, const CliOutput& output)
{
    return RecordCommands(request, output).run();
}
