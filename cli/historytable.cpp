#include "historytable.h"

#include "firmwaretexts.h"
#include "journal.h"
#include "plaintext.h"
#include "sessiontexts.h"
#include "texttable.h"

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
    case JournalEntry::Stage::Progress: // folded into their write by the history
        break;
    }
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
QString HistoryTable::timeText(const JournalEntry& entry)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (Journal::thisMachine(entry))
        return entry.time.toLocalTime().toString(format);
    const QString where = entry.host.isEmpty() ? entry.machine : entry.host;
    return QStringLiteral("%1 (%2)").arg(entry.time.toString(format + QStringLiteral(" t")),
        where.isEmpty() ? QCoreApplication::translate("CommandRunner", "другой стенд") : where);
}

// The columns of an entry: time, operation, identifier, serial number, result, and what else
// the entry says, on one cell.
QStringList HistoryTable::row(const JournalEntry& entry)
{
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
    if (!entry.firmwareSigner.isEmpty())
        fields << FirmwareTexts::signerText(entry.firmwareSigner);
    // How far a firmware write got that did not end well.
    if (!entry.succeeded && entry.blocksTotal && entry.blocksWritten)
        fields << QCoreApplication::translate("CommandRunner", "записано блоков %1 из %2")
                      .arg(*entry.blocksWritten)
                      .arg(*entry.blocksTotal);
    if (!entry.restoredFrom.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "из %1").arg(entry.restoredFrom);
    if (entry.operation == JournalEntry::Operation::Backup && !entry.backupPath.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "в %1").arg(entry.backupPath);
    else if (!entry.backupPath.isEmpty())
        fields << QCoreApplication::translate("CommandRunner", "копия %1").arg(entry.backupPath);
    else if (entry.noBackup)
        fields << QCoreApplication::translate("CommandRunner", "без резервной копии");
    if (!entry.errors.isEmpty())
        fields << entry.errors.join(QStringLiteral("; ")).replace('\n', ' ');
    QStringList row = columns + QStringList { fields.join(QStringLiteral("  ")) };
    // Each cell on one line, whatever the journal's texts hold.
    for (QString& cell : row)
        cell = PlainText::field(cell);
    return row;
}

QList<JournalEntry> HistoryTable::shown(
    const QList<JournalEntry>& entries, const CliRequest& request)
{
    QList<JournalEntry> kept;
    for (const JournalEntry& entry : entries) {
        if (!request.all && !JournalEntry::writes(entry.operation)
            && entry.operation != JournalEntry::Operation::Backup
            && entry.operation != JournalEntry::Operation::FeedDownload)
            continue;
        if (!request.serial.isEmpty() && entry.serial != request.serial)
            continue;
        if (request.since.isValid() && entry.time < request.since)
            continue;
        kept << entry;
    }
    if (request.last && kept.size() > *request.last)
        kept = kept.mid(kept.size() - *request.last);
    return kept;
}

void HistoryTable::show(const QList<JournalEntry>& lines, const CliRequest& request,
    const CliOutput& output, QJsonObject document, const QHash<QString, QString>& stations)
{
    QJsonArray entries;
    using Align = TextTable::Align;
    TextTable table(
        { Align::Left, Align::Left, Align::Left, Align::Left, Align::Left, Align::Left });
    // One entry per operation: a write's start line gives way to its end, or shows as
    // interrupted when it never got one.
    for (const JournalEntry& entry : shown(Journal::history(lines), request)) {
        QJsonObject object = QJsonDocument::fromJson(entry.toJson()).object();
        const auto station = stations.constFind(entry.lineId);
        if (station != stations.constEnd())
            object.insert("station", *station);
        entries.append(object);
        table.add(row(entry));
    }
    document.insert("entries", entries);
    if (entries.isEmpty())
        CliOutput::note(QCoreApplication::translate(
            "CommandRunner", "Таких записей в журнале нет (history --all показывает и чтения)."));
    output.result(document, entries.isEmpty() ? QString() : table.text());
}
