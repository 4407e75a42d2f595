#include "recordcommands.h"

#include "commandrunner.h"
#include "journal.h"
#include "operationrow.h"
#include "outbox.h"
#include "recorddatabase.h"
#include "recordsender.h"
#include "recordsettings.h"
#include "recordworker.h"
#include "reportcommand.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("RecordCommands", text); }

QJsonValue timeOrNull(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(time.toString(Qt::ISODateWithMs)) : QJsonValue();
}

ExitCode unreachable(const QString& reason)
{
    return CliOutput::fail(ExitCode::RecordUnavailable, QStringLiteral("record-unavailable"),
        QCoreApplication::translate("RecordCommands", "База данных журнала недоступна: %1")
            .arg(reason));
}

} // namespace

RecordCommands::RecordCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

ExitCode RecordCommands::run()
{
    return request.recordAction == QLatin1String("sync") ? sync() : status();
}

bool RecordCommands::usable(QString* url, ExitCode* code) const
{
    *url = RecordSettings::url();
    if (url->isEmpty()) {
        *code = CliOutput::fail(ExitCode::Usage, QStringLiteral("no-record"),
            tr("База данных журнала не задана: TARSVIND_RECORD_URL или url в разделе [record] "
               "файла %1.")
                .arg(RecordSettings::settingsFile()));
        return false;
    }
    if (!RecordDatabase::driverAvailable()) {
        *code = CliOutput::fail(ExitCode::RecordUnavailable, QStringLiteral("record-unavailable"),
            RecordWorker::noDriverText());
        return false;
    }
    return true;
}

ExitCode RecordCommands::status()
{
    QString url;
    ExitCode code = ExitCode::Done;
    if (!usable(&url, &code))
        return code;
    const Outbox outbox;
    const Outbox::Position position = outbox.position();
    const qint64 waiting = outbox.waiting();
    RecordDatabase database(url);
    QString error;
    const std::optional<qint64> rows = database.rowCount(&error);
    const QString lastSent = position.lastSent.isValid()
        ? position.lastSent.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        : tr("никогда");
    QString text = tr("База данных: %1\n").arg(url)
        + (rows ? tr("Подключение: есть, строк в базе: %1\n").arg(*rows)
                : tr("Подключение: нет (%1)\n").arg(error))
        + tr("Станция: %1\n").arg(OperationRow::thisStation())
        + tr("Ждут отправки: %1\n").arg(waiting)
        + tr("Отправлено с этой машины: %1, последняя отправка: %2\n")
              .arg(position.sent)
              .arg(lastSent);
    output.result(
        QJsonObject { { "connection", url }, { "connected", rows.has_value() },
            { "error", rows ? QJsonValue() : QJsonValue(error) },
            { "rows", rows ? QJsonValue(double(*rows)) : QJsonValue() },
            { "station", OperationRow::thisStation() }, { "waiting", double(waiting) },
            { "sent", double(position.sent) }, { "lastSent", timeOrNull(position.lastSent) } },
        text.trimmed());
    if (!rows)
        CliOutput::remember(
            ExitCode::RecordUnavailable, QStringLiteral("record-unavailable"), error);
    return rows ? ExitCode::Done : ExitCode::RecordUnavailable;
}

ExitCode RecordCommands::sync()
{
    QString url;
    ExitCode code = ExitCode::Done;
    if (!usable(&url, &code))
        return code;
    RecordSender sender(url);
    QString error;
    if (!sender.sendAll(&error))
        return CliOutput::fail(ExitCode::RecordUnavailable, QStringLiteral("record-unavailable"),
            tr("Не отправлено в базу данных журнала: %1. Ждут отправки: %2.")
                .arg(error)
                .arg(sender.outbox().waiting()));
    output.result(QJsonObject { { "sent", double(sender.sent()) },
                      { "waiting", double(sender.outbox().waiting()) } },
        tr("Отправлено строк журнала: %1").arg(sender.sent()));
    return ExitCode::Done;
}

// The lines of the record (of `--serial` alone when given) as journal entries, each known by
// its line id with its station; empty with the failure said and its status in `code`.
std::optional<RecordCommands::Lines> RecordCommands::readRecord(ExitCode* code) const
{
    QString url;
    if (!usable(&url, code))
        return std::nullopt;
    RecordDatabase database(url);
    QString error;
    const auto lines = database.lines(request.serial, &error);
    if (!lines) {
        *code = unreachable(error);
        return std::nullopt;
    }
    Lines read;
    read.url = url;
    for (const RecordDatabase::Line& line : *lines) {
        std::optional<JournalEntry> entry = JournalEntry::fromJson(line.details);
        if (!entry) {
            ++read.skipped;
            continue;
        }
        // Lines of older journals are known by the id the record gave them.
        if (entry->lineId.isEmpty())
            entry->lineId = line.id;
        read.stations.insert(entry->lineId, line.station);
        read.entries << *entry;
    }
    return read;
}

ExitCode RecordCommands::history()
{
    ExitCode code = ExitCode::Done;
    const std::optional<Lines> read = readRecord(&code);
    if (!read)
        return code;
    CommandRunner::showHistory(read->entries, request, output,
        QJsonObject { { "record", read->url }, { "skipped", read->skipped } }, read->stations);
    return ExitCode::Done;
}

ExitCode RecordCommands::report()
{
    ExitCode code = ExitCode::Done;
    const std::optional<Lines> read = readRecord(&code);
    if (!read)
        return code;
    return ReportCommand(request, output)
        .fromHistory(Journal::history(read->entries),
            tr("В базе данных журнала нет модуля с серийным номером %1, чьи настройки известны "
               "(список: tarsvind-cli history --record).")
                .arg(request.serial));
}
