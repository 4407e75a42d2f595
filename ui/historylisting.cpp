#include "historylisting.h"

#include "firmwaretexts.h"
#include "journalentry.h"
#include "percentspacing.h"
#include "sessiontexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

namespace {

QString resultText(const JournalEntry& entry)
{
    switch (entry.stage) {
    case JournalEntry::Stage::Started:
        return QCoreApplication::translate("HistoryListing", "идёт");
    case JournalEntry::Stage::Interrupted:
        return QCoreApplication::translate("HistoryListing", "прервано");
    case JournalEntry::Stage::Ended:
    case JournalEntry::Stage::Progress: // folded into their write by the history
        break;
    }
    if (entry.unconfirmed)
        return QCoreApplication::translate("HistoryListing", "не подтверждено");
    if (entry.confirmed)
        return QCoreApplication::translate("HistoryListing", "подтверждено");
    return entry.succeeded ? QCoreApplication::translate("HistoryListing", "успешно")
                           : QCoreApplication::translate("HistoryListing", "ошибка");
}

// A failure's box title and text, one after the other on the row: the title ends as a sentence.
QString oneLine(const QString& text)
{
    QString line;
    for (const QString& part : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!line.isEmpty()) {
            const QChar last = line.back();
            line += QStringLiteral(".!?:;").contains(last) ? QStringLiteral(" ")
                                                           : QStringLiteral(". ");
        }
        line += trimmed;
    }
    return line;
}

QString details(const JournalEntry& entry)
{
    QStringList parts;
    // A firmware write goes from the module's version to the file's; what the module reported
    // after it is said only where it is not the file's.
    const bool firmwareWrite = !entry.firmwareFile.isEmpty();
    if (firmwareWrite && !entry.firmwareFileVersion.isEmpty()) {
        parts << QCoreApplication::translate("HistoryListing", "прошивка %1 → %2")
                     .arg(entry.firmwareBefore.isEmpty() ? QStringLiteral("?")
                                                         : entry.firmwareBefore,
                         entry.firmwareFileVersion);
        if (!entry.firmwareAfter.isEmpty() && entry.firmwareAfter != entry.firmwareFileVersion)
            parts << QCoreApplication::translate("HistoryListing", "модуль сообщает %1")
                         .arg(entry.firmwareAfter);
    } else if (!entry.firmwareAfter.isEmpty() && entry.firmwareAfter != entry.firmwareBefore) {
        parts << QCoreApplication::translate("HistoryListing", "прошивка %1 → %2")
                     .arg(entry.firmwareBefore, entry.firmwareAfter);
    } else if (firmwareWrite) {
        parts << QCoreApplication::translate("HistoryListing", "прошивка %1")
                     .arg(entry.firmwareBefore);
    }
    // What went wrong comes first, the row being cut at its end: how far a firmware write got
    // that did not end well (the blocks the module took), and why.
    // In the words the recovery box uses: a cut write may have gone further than counted.
    if (!entry.succeeded && entry.blocksTotal && entry.blocksWritten)
        parts << PercentSpacing::keepTogether(FirmwareTexts::progressText(entry));
    if (!entry.errors.isEmpty())
        parts << oneLine(entry.errors.join(QStringLiteral("; ")));
    if (!entry.firmwareFile.isEmpty())
        parts << entry.firmwareFile;
    if (!entry.firmwareSigner.isEmpty())
        parts << FirmwareTexts::signerText(entry.firmwareSigner);
    const auto carText = [](const JournalEntry::Car& car) {
        return car.name.isEmpty() ? QString::number(car.number) : car.name;
    };
    const std::optional<JournalEntry::Car> car = entry.carAfter ? entry.carAfter : entry.carBefore;
    // A write that changed the car says from which.
    if (entry.carBefore && entry.carAfter && entry.carBefore->number != entry.carAfter->number
        && entry.operation != JournalEntry::Operation::Info)
        parts << QCoreApplication::translate("HistoryListing", "автомобиль %1 → %2")
                     .arg(carText(*entry.carBefore), carText(*entry.carAfter));
    else if (car && entry.operation != JournalEntry::Operation::Info)
        parts << carText(*car);
    // A restore names its source first; the copy it took of the page it replaced is another
    // file, and must not read as the source.
    const bool restore = entry.operation == JournalEntry::Operation::Restore;
    // Backups are named by their local time, as the backups list names them.
    if (restore && !entry.restoredFrom.isEmpty())
        parts << QCoreApplication::translate("HistoryListing", "из копии %1")
                     .arg(SessionTexts::backupText(
                         entry.restoredFrom, SessionTexts::BackupFile::None));
    if (!entry.backupPath.isEmpty() && restore)
        parts << QCoreApplication::translate("HistoryListing", "прежние настройки: копия %1")
                     .arg(SessionTexts::backupText(
                         entry.backupPath, SessionTexts::BackupFile::None));
    else if (!entry.backupPath.isEmpty())
        parts << QCoreApplication::translate("HistoryListing", "копия %1")
                     .arg(SessionTexts::backupText(
                         entry.backupPath, SessionTexts::BackupFile::None));
    else if (entry.noBackup)
        parts << QCoreApplication::translate("HistoryListing", "без резервной копии");
    return parts.join(QStringLiteral(" · "));
}

} // namespace

QVariantList HistoryListing::rows(
    const QList<JournalEntry>& history, const QString& identifier, const QString& serial)
{
    QVariantList rows;
    if (identifier.isEmpty())
        return rows;
    for (auto entry = history.crbegin(); entry != history.crend(); ++entry) {
        // What happened to the module: its writes, refused or not, and the backups asked for;
        // the reads at every plug-in would bury them.
        const bool shown = JournalEntry::writes(entry->operation)
            || entry->operation == JournalEntry::Operation::Backup;
        if (!shown || entry->identifier != identifier || entry->serial != serial)
            continue;
        rows << QVariantMap { { "time", SessionTexts::timeText(entry->time) },
            { "operation", SessionTexts::operationText(entry->operation) },
            { "result", resultText(*entry) }, { "kind", entry->resultName() },
            { "details", details(*entry) }, { "backup", entry->backupPath },
            // A backup deleted since: its link says so rather than leading to another one.
            { "backupGone",
                !entry->backupPath.isEmpty() && !QFileInfo::exists(entry->backupPath) } };
    }
    return rows;
}

QString HistoryListing::unreadableText(const QStringList& files)
{
    if (files.isEmpty())
        return QString();
    return QCoreApplication::translate("HistoryListing", "Не прочитаны журналы: %1")
        .arg(files.join(QStringLiteral("; ")));
}
