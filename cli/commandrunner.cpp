#include "commandrunner.h"

#include "firmwarecommands.h"
#include "flashbench.h"
#include "journal.h"
#include "modulebus.h"
#include "modulecommands.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

QString resultText(const JournalEntry& entry)
{
    switch (entry.stage) {
    case JournalEntry::Stage::Started:
        return QCoreApplication::translate("CommandRunner", "идёт");
    case JournalEntry::Stage::Interrupted:
        return QCoreApplication::translate("CommandRunner", "прервано");
    case JournalEntry::Stage::Ended:
        break;
    }
    return entry.succeeded ? QCoreApplication::translate("CommandRunner", "успешно")
                           : QCoreApplication::translate("CommandRunner", "ошибка");
}

QString historyLine(const JournalEntry& entry)
{
    QStringList fields { entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        JournalEntry::operationName(entry.operation),
        entry.identifier.isEmpty() ? QStringLiteral("-") : entry.identifier,
        entry.serial.isEmpty() ? QStringLiteral("-") : entry.serial,
        resultText(entry) };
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
    if (!entry.backupPath.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "копия %1").arg(entry.backupPath);
    else if (entry.noBackup)
        fields << QCoreApplication::translate("CommandRunner", "без резервной копии");
    if (!entry.errors.isEmpty())
        fields << entry.errors.join(QStringLiteral("; ")).replace('\n', ' ');
    return fields.join(QStringLiteral("  "));
}

} // namespace

CommandRunner::CommandRunner(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

ExitCode CommandRunner::run()
{
    switch (request.command) {
    case CliRequest::Command::List:
        return list();
    case CliRequest::Command::History:
        return history();
    case CliRequest::Command::Flash:
        if (request.each)
            return FlashBench(request, output).run();
        return ModuleCommands(request, output).run();
    case CliRequest::Command::Check:
        return FirmwareCommands(request, output).check();
    case CliRequest::Command::Firmware:
        if (!request.module)
            return FirmwareCommands(request, output).list();
        return ModuleCommands(request, output).run();
    default:
        return ModuleCommands(request, output).run();
    }
}

ExitCode CommandRunner::list() const
{
    QJsonArray modules;
    QStringList lines;
    for (const ModuleBus::Module& module : ModuleBus::modules()) {
        const QString path = QString::fromLocal8Bit(module.path);
        modules.append(QJsonObject { { "path", path }, { "usbSerial", module.usbSerial } });
        lines << (module.usbSerial.isEmpty() ? path : path + '\t' + module.usbSerial);
    }
    output.result(QJsonObject { { "modules", modules } }, lines.join('\n'));
    return ExitCode::Done;
}

ExitCode CommandRunner::history() const
{
    const Journal journal;
    const Journal::Reading reading = journal.read();
    QJsonArray entries;
    QStringList lines;
    // One entry per operation: a write's start line gives way to its end, or shows as
    // interrupted when it never got one.
    for (const JournalEntry& entry : Journal::history(reading.entries)) {
        entries.append(QJsonDocument::fromJson(entry.toJson()).object());
        lines << historyLine(entry);
    }
    if (reading.skipped > 0)
        CliOutput::message(QCoreApplication::translate(
            "CommandRunner", "Журнал %1: пропущено повреждённых строк: %2")
                               .arg(journal.path())
                               .arg(reading.skipped));
    output.result(QJsonObject { { "journal", journal.path() }, { "entries", entries },
                      { "skipped", reading.skipped } },
        lines.isEmpty() ? QString() : lines.join('\n'));
    return ExitCode::Done;
}
