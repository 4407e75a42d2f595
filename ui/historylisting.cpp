#include "historylisting.h"

#include "journalentry.h"
#include "sessiontexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

namespace {

QString tr(const char* source) { return QCoreApplication::translate("HistoryListing", source); }

QString resultText(const JournalEntry& entry)
{
    switch (entry.stage) {
    case JournalEntry::Stage::Started:
        return tr("идёт");
    case JournalEntry::Stage::Interrupted:
        return tr("прервано");
    case JournalEntry::Stage::Ended:
        break;
    }
    return entry.succeeded ? tr("успешно") : tr("ошибка");
}

QString details(const JournalEntry& entry)
{
    QStringList parts;
    if (!entry.firmwareAfter.isEmpty() && entry.firmwareAfter != entry.firmwareBefore)
        parts << tr("прошивка %1 → %2").arg(entry.firmwareBefore, entry.firmwareAfter);
    else if (!entry.firmwareFile.isEmpty())
        parts << tr("прошивка %1").arg(entry.firmwareBefore);
    if (!entry.firmwareFile.isEmpty())
        parts << entry.firmwareFile;
    const std::optional<JournalEntry::Car> car = entry.carAfter ? entry.carAfter : entry.carBefore;
    if (car && entry.operation != JournalEntry::Operation::Info)
        parts << (car->name.isEmpty() ? QString::number(car->number) : car->name);
    if (!entry.backupPath.isEmpty())
        parts << tr("копия %1").arg(QFileInfo(entry.backupPath).fileName());
    else if (entry.noBackup)
        parts << tr("без резервной копии");
    if (!entry.errors.isEmpty())
        parts << entry.errors.join(QStringLiteral("; ")).replace('\n', ' ');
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
        if (entry->identifier != identifier || entry->serial != serial)
            continue;
        rows << QVariantMap { { "time", SessionTexts::timeText(entry->time) },
            { "operation", SessionTexts::operationText(entry->operation) },
            { "result", resultText(*entry) }, { "kind", entry->resultName() },
            { "details", details(*entry) }, { "backup", entry->backupPath } };
    }
    return rows;
}
