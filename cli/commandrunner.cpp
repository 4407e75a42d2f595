/*
 * Runs a checked CliRequest by handing it to the class that carries out its command, and answers
 * list and history itself. run picks the handler by the command and by flags such as each, all,
 * record, serial, update and module. history reads the journal, reports damaged and unreadable
 * files, and passes the entries to showHistory. showHistory folds the entries with
 * Journal::history, filters them with shown, and writes each one both as a JSON object and as a
 * table row built by historyRow and timeText.
 */
#include "commandrunner.h"

#include "firmwarecommands.h"
#include "firmwareupdatecommand.h"
#include "flashall.h"
#include "flasheach.h"
#include "interruptwatch.h"
#include "journal.h"
#include "modulebus.h"
#include "modulecommands.h"
#include "plaintext.h"
#include "presetcommands.h"
#include "recordcommands.h"
#include "reportcommand.h"
#include "sessiontexts.h"
#include "texttable.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>

namespace {

// Entries that are started or interrupted are named by their stage. Finished entries are named by
// their flags, checked in this order, so a refused entry reads as refused whatever its other flags
// say.
QString resultText(const JournalEntry& entry)
{
    // The switch has no default, so a new stage is not silently named by the flags below.
    switch (entry.stage) {
    case JournalEntry::Stage::Started:
        return QCoreApplication::translate("CommandRunner", "идёт");
    case JournalEntry::Stage::Interrupted:
        return QCoreApplication::translate("CommandRunner", "прервано");
    case JournalEntry::Stage::Ended:
    case JournalEntry::Stage::Progress: // folded into their write by the history
        break;
    }
    // Progress entries are folded away before display, so in practice these flags describe ended
    // entries.
    if (entry.refused)
        return QCoreApplication::translate("CommandRunner", "отказано");
    if (entry.unconfirmed)
        return QCoreApplication::translate("CommandRunner", "не подтверждено");
    if (entry.confirmed)
        return QCoreApplication::translate("CommandRunner", "подтверждено");
    return entry.succeeded ? QCoreApplication::translate("CommandRunner", "успешно")
                           : QCoreApplication::translate("CommandRunner", "ошибка");
}

} // namespace

// When the entry's operation began. Another bench's times are shown as that bench wrote them, in
// its own offset and with its name: its clock is not this machine's and may not agree.
QString CommandRunner::timeText(const JournalEntry& entry)
{
    // The format has no time-zone part; only another bench's times add it.
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Entries from this machine are shown in local time, so they read like this computer's clock.
    if (Journal::thisMachine(entry))
        return entry.time.toLocalTime().toString(format);
    // The host name is preferred, then the machine name, and finally a general label when neither
    // is known.
    const QString where = entry.host.isEmpty() ? entry.machine : entry.host;
    // The added " t" prints the time-zone abbreviation of the time as it was recorded, not
    // converted to this machine's zone.
    return QStringLiteral("%1 (%2)").arg(entry.time.toString(format + QStringLiteral(" t")),
        where.isEmpty() ? QCoreApplication::translate("CommandRunner", "другой стенд") : where);
}

// The columns of an entry: time, operation, identifier, serial number, result, and what else
// the entry says, on one cell.
QStringList CommandRunner::historyRow(const JournalEntry& entry)
{
    // An empty identifier or serial shows as "-", so the table never has an empty cell in these
    // columns.
    const QStringList columns { timeText(entry), SessionTexts::operationText(entry.operation),
        entry.identifier.isEmpty() ? QStringLiteral("-") : entry.identifier,
        entry.serial.isEmpty() ? QStringLiteral("-") : entry.serial, resultText(entry) };
    QStringList fields;
    // Only a firmware write has a version after; the others name the one they found.
    if (!entry.firmwareAfter.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "прошивка %1 -> %2")
                      .arg(entry.firmwareBefore, entry.firmwareAfter);
    else if (!entry.firmwareBefore.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "прошивка %1")
                      .arg(entry.firmwareBefore);
    if (entry.carAfter)
        fields << QCoreApplication::translate("CommandRunner", "автомобиль %1")
                      .arg(entry.carAfter->number);
    if (!entry.firmwareFile.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "файл %1").arg(entry.firmwareFile);
    // How far a firmware write got that did not end well.
    if (!entry.succeeded && entry.blocksTotal && entry.blocksWritten)
        fields << QCoreApplication::translate("CommandRunner", "записано блоков %1 из %2")
                      .arg(*entry.blocksWritten)
                      .arg(*entry.blocksTotal);
    // restoredFrom names the file a restore read from.
    if (!entry.restoredFrom.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "из %1").arg(entry.restoredFrom);
    // For a backup the path is where the copy went; for any other operation it is the copy made
    // before the change; a flag records that no copy was made.
    if (entry.operation == JournalEntry::Operation::Backup && !entry.backupPath.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "в %1").arg(entry.backupPath);
    else if (!entry.backupPath.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "копия %1").arg(entry.backupPath);
    else if (entry.noBackup)
        fields << QCoreApplication::translate("CommandRunner", "без резервной копии");
    // Errors are joined on one line, with their own line breaks turned into spaces.
    if (!entry.errors.isEmpty())
        fields << entry.errors.join(QStringLiteral("; ")).replace('\n', ' ');
    // Everything else goes in a sixth cell, joined by two spaces, which matches the six columns of
    // showHistory's table.
    QStringList row = columns + QStringList { fields.join(QStringLiteral("  ")) };
    // Each cell on one line, whatever the journal's texts hold.
    for (QString& cell : row)
        cell = PlainText::field(cell);
    return row;
}

// Both are kept as members; every handler run creates is given the same request and output.
CommandRunner::CommandRunner(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

// Returns the exit code of whichever handler runs; every handler is built fresh for this one run.
ExitCode CommandRunner::run()
{
    switch (request.command) {
    case CliRequest::Command::List:
        return list();
    case CliRequest::Command::History:
        return history();
    case CliRequest::Command::Flash:
        // --each and --all flash several modules; without them flash works on one module through
        // ModuleCommands.
        if (request.each)
            return FlashEach(request, output).run();
        if (request.all) {
            // A flash-all run that reports success but was interrupted by the user is turned into
            // Interrupted.
            const ExitCode code = FlashAll(request, output).run();
            return code == ExitCode::Done && InterruptWatch::interrupted() ? ExitCode::Interrupted
                                                                           : code;
        }
        return ModuleCommands(request, output).run();
    case CliRequest::Command::Preset:
        // Preset commands that do not touch a module run on their own; the rest need a connected
        // module.
        if (!PresetCommands::needsModule(request))
            return PresetCommands(request, output).run();
        return ModuleCommands(request, output).run();
    case CliRequest::Command::Record:
        return RecordCommands(request, output).run();
    case CliRequest::Command::Report:
        // Report order: from the records with --record, from the journal by serial number with
        // --serial, and otherwise from the connected module.
        if (request.record)
            return RecordCommands(request, output).report();
        if (!request.serial.isEmpty())
            return ReportCommand(request, output).fromJournal();
        return ModuleCommands(request, output).run();
    case CliRequest::Command::Check:
        return FirmwareCommands(request, output).check();
    case CliRequest::Command::Firmware:
        // A bare "firmware" lists firmware without a module; --module sends it to the connected
        // module instead.
        if (request.update)
            return FirmwareUpdateCommand(request, output).run();
        if (!request.module)
            return FirmwareCommands(request, output).list();
        return ModuleCommands(request, output).run();
    default:
        return ModuleCommands(request, output).run();
    }
}

// Lists the connected modules, limited to the one with the --serial number when that option was
// given.
ExitCode CommandRunner::list() const
{
    QJsonArray modules;
    using Align = TextTable::Align;
    TextTable table({ Align::Left, Align::Left });
    // Each module is written both to the JSON array and to the table, so the two outputs always
    // list the same modules.
    for (const ModuleBus::Module& module : ModuleBus::modules()) {
        // Matching compares the whole USB serial exactly.
        if (!request.serial.isEmpty() && module.usbSerial != request.serial)
            continue;
        const QString path = QString::fromLocal8Bit(module.path);
        modules.append(QJsonObject { { "path", path }, { "usbSerial", module.usbSerial } });
        table.add({ path, module.usbSerial.isEmpty() ? QStringLiteral("-") : module.usbSerial });
    }
    // An empty result is a failure, and its message depends on whether a serial number was asked
    // for.
    if (modules.isEmpty())
        return CliOutput::fail(ExitCode::NoModule, QStringLiteral("no-module"),
            request.serial.isEmpty()
                ? QCoreApplication::translate("CommandRunner", "Модуль не подключен.")
                : QCoreApplication::translate(
                    "CommandRunner", "Модуль с серийным номером %1 не подключен.")
                      .arg(request.serial));
    // The JSON object and the table text are handed over together to output.result.
    output.result(QJsonObject { { "modules", modules } }, table.text());
    return ExitCode::Done;
}

// Filters entries that have already been folded, keeping their order.
QList<JournalEntry> CommandRunner::shown(
    const QList<JournalEntry>& entries, const CliRequest& request)
{
    QList<JournalEntry> kept;
    for (const JournalEntry& entry : entries) {
        // Without --all only writes, backups and feed downloads are kept; reads and other
        // operations are dropped.
        if (!request.all && !JournalEntry::writes(entry.operation)
            && entry.operation != JournalEntry::Operation::Backup
            && entry.operation != JournalEntry::Operation::FeedDownload)
            continue;
        // The serial filter is an exact match, and the date filter drops entries that began before
        // --since.
        if (!request.serial.isEmpty() && entry.serial != request.serial)
            continue;
        if (request.since.isValid() && entry.time < request.since)
            continue;
        kept << entry;
    }
    // --last keeps the final N entries of the list: with ten kept and --last 3, mid(7) leaves the
    // last three.
    if (request.last && kept.size() > *request.last)
        kept = kept.mid(kept.size() - *request.last);
    return kept;
}

ExitCode CommandRunner::history() const
{
    // With --record the history comes from the records instead of the journal.
    if (request.record)
        return RecordCommands(request, output).history();
    const Journal journal;
    const Journal::Reading reading = journal.read();
    // Damaged lines are only noted and the rest of the journal is still shown; unreadable files
    // are handled after the output.
    if (reading.skipped > 0)
        CliOutput::note(QCoreApplication::translate(
            "CommandRunner", "Журнал %1: пропущено повреждённых строк: %2")
                            .arg(reading.damagedFiles.join(QStringLiteral(", ")))
                            .arg(reading.skipped));
    // A serial number the journal never saw is most likely mistyped: said, not an empty list.
    const bool known = std::any_of(reading.entries.cbegin(), reading.entries.cend(),
        [this](const JournalEntry& entry) { return entry.serial == request.serial; });
    // The unknown-serial refusal is used only when every journal file was read, because the serial
    // might be in a file that could not be read.
    if (!request.serial.isEmpty() && !known && reading.unreadableFiles.isEmpty())
        return CliOutput::fail(ExitCode::Usage, QStringLiteral("not-in-journal"),
            QCoreApplication::translate(
                "CommandRunner", "В журнале нет модуля с серийным номером %1.")
                .arg(request.serial));
    // The JSON carries the journal path, the number of skipped lines and the unreadable files next
    // to the entries.
    showHistory(reading.entries, request, output,
        QJsonObject { { "journal", journal.path() }, { "skipped", reading.skipped },
            { "unreadable", QJsonArray::fromStringList(reading.unreadableFiles) } });
    // A journal that could not be read is no empty one: the history shown lacks its lines.
    if (!reading.unreadableFiles.isEmpty())
        return CliOutput::fail(ExitCode::FileRefused, QStringLiteral("journal-unreadable"),
            QCoreApplication::translate("CommandRunner", "Журнал не прочитан: %1")
                .arg(reading.unreadableFiles.join(QStringLiteral("; "))));
    // Done is reached only when every journal file was read.
    return ExitCode::Done;
}

// Takes the request and output as parameters instead of members, so it can be called without a
// CommandRunner. stations maps a journal line id to a station name, which is added to that entry's
// JSON.
void CommandRunner::showHistory(const QList<JournalEntry>& lines, const CliRequest& request,
    const CliOutput& output, QJsonObject document, const QHash<QString, QString>& stations)
{
    QJsonArray entries;
    using Align = TextTable::Align;
    TextTable table(
        { Align::Left, Align::Left, Align::Left, Align::Left, Align::Left, Align::Left });
    // One entry per operation: a write's start line gives way to its end, or shows as
    // interrupted when it never got one.
    for (const JournalEntry& entry : shown(Journal::history(lines), request)) {
        // The JSON for each entry is its own toJson, read back as an object so that a station can
        // be added to it.
        QJsonObject object = QJsonDocument::fromJson(entry.toJson()).object();
        // Entries whose line id is not in stations get no station field.
        const auto station = stations.constFind(entry.lineId);
        if (station != stations.constEnd())
            object.insert("station", *station);
        entries.append(object);
        table.add(historyRow(entry));
    }
    document.insert("entries", entries);
    // An empty result is a note, not a failure, and it mentions that history --all also shows
    // reads.
    if (entries.isEmpty())
        CliOutput::note(QCoreApplication::translate(
            "CommandRunner", "Таких записей в журнале нет (history --all показывает и чтения)."));
    // With no entries the JSON still holds an empty "entries" array, but no table text is passed.
    output.result(document, entries.isEmpty() ? QString() : table.text());
}
