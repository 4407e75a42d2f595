/*
 * Runs the record commands against the journal database named in RecordSettings: status, sync,
 * history, report and the shift report. Each one first checks with usable() that a URL is set,
 * that it parses and that a driver exists. It then does its database work inside BoundedWait::run
 * with AnswerMs and the interrupt check, writing into a Talk shared by shared_ptr so that a worker
 * can finish after the command has stopped waiting. A wait that ends without an answer is told
 * either as no answer in time or as an interruption; a failed answer carries the worker's error.
 */
#include "recordcommands.h"

#include "connectionstring.h"
#include "historytable.h"
#include "interruptwatch.h"
#include "journal.h"
#include "operationrow.h"
#include "outbox.h"
#include "recorddatabase.h"
#include "recordhistory.h"
#include "recordsender.h"
#include "recordsettings.h"
#include "recordworker.h"
#include "reportcommand.h"
#include "setaside.h"
#include "shiftreport.h"
#include "shiftreportcommand.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <memory>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("RecordCommands", text); }

// An invalid time goes into JSON as null rather than as an empty string.
QJsonValue timeOrNull(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(time.toString(Qt::ISODateWithMs)) : QJsonValue();
}

bool interrupted() { return InterruptWatch::interrupted(); }

// What a talk with the server left behind, owned by the thread that talks as by the command:
// a thread left waiting for the server may still write here after the command has gone on.
struct Talk {
    // Atomic because the command reads it while the worker counts batches; ok, error and the
    // results are read only once the wait has returned with an answer.
    std::atomic<qint64> progress { 0 };
    bool ok = false;
    QString error;
};

// The lines set aside, for a person: how many, and the reasons of the last few.
constexpr int reasonsShown = 3;

} // namespace

RecordCommands::RecordCommands(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

ExitCode RecordCommands::run()
{
    // Any action other than report or sync, an empty one included, shows the status; history() and
    // report() are not reached from run().
    if (request.recordAction == QLatin1String("report"))
        return shift();
    return request.recordAction == QLatin1String("sync") ? sync() : status();
}

QString RecordCommands::noAnswerText()
{
    // Whole seconds only: 2500 ms would be shown as 2.
    return tr("сервер не ответил за %1 с").arg(AnswerMs / 1000);
}

// An interruption takes precedence over the reason: it exits Interrupted with the watch's notice.
ExitCode RecordCommands::unreachable(const QString& reason, bool stopped)
{
    if (stopped)
        return CliOutput::fail(
            ExitCode::Interrupted, QStringLiteral("interrupted"), InterruptWatch::notice());
    return CliOutput::fail(ExitCode::RecordUnavailable, QStringLiteral("record-unavailable"),
        tr("База данных журнала недоступна: %1").arg(reason));
}

// Three checks in order: a URL is set, ConnectionString::options accepts it (an empty result means
// it was refused), and a database driver is present. The first to fail sets `code`; `url` is
// filled even when a later check fails.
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
    QString error;
    if (ConnectionString::options(*url, &error).isEmpty()) {
        *code = CliOutput::fail(ExitCode::Usage, QStringLiteral("usage"),
            tr("Строка подключения к базе данных журнала не принята: %1").arg(error));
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
    // The outbox, the sent position and the set-aside lines are local and are read before the
    // wait, so they are shown even when the server does not answer.
    const Outbox outbox;
    const Outbox::Position position = outbox.position();
    const qint64 waiting = outbox.waiting();
    QString problem;
    const QList<SetAside::Line> aside = SetAside().lines(&problem);

    struct Answer : Talk {
        bool connected = false;
        bool tables = false;
        qint64 rows = 0;
    };
    const auto answer = std::make_shared<Answer>();
    // The worker records connected and tables apart from the row count, so the text can tell no
    // connection, a connection whose read failed, and a database that has no tables yet.
    const bool answered = BoundedWait::run(
        [answer, url] {
            RecordDatabase database(url);
            const std::optional<qint64> rows = database.rowCount(&answer->error);
            answer->connected = database.connected();
            answer->tables = database.hasTables();
            answer->ok = rows.has_value();
            answer->rows = rows.value_or(0);
        },
        AnswerMs, interrupted);
    const bool ok = answered && answer->ok;
    const QString error = answered ? answer->error : noAnswerText();
    const bool connected = answered && answer->connected;

    const QString shownUrl = ConnectionString::shown(url);
    const QString lastSent = position.lastSent.isValid()
        ? position.lastSent.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        : tr("никогда");
    QString text = tr("База данных: %1\n").arg(shownUrl);
    if (ok)
        text += answer->tables ? tr("Подключение: есть, строк в базе: %1\n").arg(answer->rows)
                               : tr("Подключение: есть, таблиц журнала в базе ещё нет\n");
    else if (connected)
        text += tr("Подключение: есть, но чтение не удалось (%1)\n").arg(error);
    else
        text += tr("Подключение: нет (%1)\n").arg(error);
    text += tr("Станция: %1\n").arg(OperationRow::thisStation())
        + tr("Ждут отправки: %1\n").arg(waiting)
        + tr("Отложено (сервер не принял): %1\n").arg(aside.size());
    QJsonArray reasons;
    // Shows the last reasonsShown lines: with 5 lines k runs over 2, 3 and 4; with 2 lines it
    // starts at 0.
    for (qsizetype k = qMax<qsizetype>(0, aside.size() - reasonsShown); k < aside.size(); ++k) {
        text += QStringLiteral("  %1\n").arg(aside[k].reason);
        reasons.append(aside[k].reason);
    }
    if (!problem.isEmpty())
        text += tr("Не прочитан: %1\n").arg(problem);
    text += tr("Сохранено в базе с этой машины этой учётной записью: %1, последняя отправка: %2\n")
                .arg(position.sent)
                .arg(lastSent);
    if (!position.problem.isEmpty())
        text += tr("Не прочитан: %1\n").arg(position.problem);

    // "rows" is null unless the count was read; counts are put in as double, the number type of
    // QJsonValue.
    QJsonObject document { { "connection", shownUrl }, { "connected", connected },
        { "rows", ok ? QJsonValue(double(answer->rows)) : QJsonValue() },
        { "station", OperationRow::thisStation() }, { "waiting", double(waiting) },
        { "setAside", double(aside.size()) }, { "setAsideReasons", reasons },
        { "sent", double(position.sent) }, { "lastSent", timeOrNull(position.lastSent) } };
    // Interrupted only when the wait ended without an answer and the interrupt flag is set; a wait
    // that ran out of time is RecordUnavailable.
    const bool stopped = !answered && interrupted();
    if (ok) {
        output.result(document, text.trimmed());
        return ExitCode::Done;
    }
    const ExitCode failed = stopped ? ExitCode::Interrupted : ExitCode::RecordUnavailable;
    const QString kind = CliOutput::kindOf(failed);
    const QString message
        = stopped ? InterruptWatch::notice() : tr("База данных журнала недоступна: %1").arg(error);
    // The document is printed even on failure, with an error object whose exit is the interrupt
    // watch's own status when stopped.
    document.insert("error",
        QJsonObject { { "exit", stopped ? InterruptWatch::exitStatus() : int(failed) },
            { "kind", kind }, { "message", message } });
    output.result(document, text.trimmed());
    return CliOutput::fail(failed, kind, message);
}

ExitCode RecordCommands::sync()
{
    QString url;
    ExitCode code = ExitCode::Done;
    if (!usable(&url, &code))
        return code;
    struct Sent : Talk {
        RecordSender::Counts counts;
    };
    const auto sent = std::make_shared<Sent>();
    const bool answered = BoundedWait::run(
        [sent, url] {
            RecordSender sender(url);
            // Each batch sent adds one to progress, and the fourth argument lets BoundedWait read
            // it while the send goes on.
            sender.onBatch([sent] { ++sent->progress; });
            sent->ok = sender.sendAll(&sent->error);
            sent->counts = sender.counts();
        },
        AnswerMs, interrupted, [sent] { return sent->progress.load(); });
    // Read after the send, so it counts what is still waiting; the failure text uses it too.
    const qint64 waiting = Outbox().waiting();
    if (!answered || !sent->ok)
        return unreachable(
            (answered ? sent->error : noAnswerText()) + tr(". Ждут отправки: %1").arg(waiting),
            !answered && interrupted());
    const RecordSender::Counts& counts = sent->counts;
    output.result(
        QJsonObject { { "stored", double(counts.stored) }, { "already", double(counts.already) },
            { "setAside", double(counts.setAside) }, { "waiting", double(waiting) } },
        tr("Сохранено в базе данных журнала: %1 новых строк, уже были там: %2, отложено "
           "(сервер не принял): %3, ждут отправки: %4")
            .arg(counts.stored)
            .arg(counts.already)
            .arg(counts.setAside)
            .arg(waiting));
    return ExitCode::Done;
}

// Shared by history() and report(): the lines on an answer, otherwise nullopt with `code` set
// through unreachable().
std::optional<RecordHistory::Lines> RecordCommands::readHistory(
    const QString& url, const RecordHistory::Question& question, ExitCode* code)
{
    struct Read : Talk {
        RecordHistory::Lines lines;
    };
    const auto read = std::make_shared<Read>();
    const bool answered = BoundedWait::run(
        [read, url, question] {
            RecordDatabase database(url);
            RecordHistory history(database);
            const auto lines = history.read(question, &read->error);
            read->ok = lines.has_value();
            if (lines)
                read->lines = *lines;
        },
        AnswerMs, interrupted);
    if (!answered || !read->ok) {
        *code = unreachable(answered ? read->error : noAnswerText(), !answered && interrupted());
        return std::nullopt;
    }
    return read->lines;
}

ExitCode RecordCommands::history()
{
    QString url;
    ExitCode code = ExitCode::Done;
    if (!usable(&url, &code))
        return code;
    RecordHistory::Question question;
    question.serial = request.serial;
    question.since = request.since;
    // Without --all only writes and backups are asked for.
    question.writesAndBackupsOnly = !request.all;
    question.last = request.last;
    const std::optional<RecordHistory::Lines> lines = readHistory(url, question, &code);
    if (!lines)
        return code;
    HistoryTable::show(lines->entries, request, output,
        QJsonObject { { "record", ConnectionString::shown(url) }, { "skipped", lines->skipped } },
        lines->stations);
    return ExitCode::Done;
}

ExitCode RecordCommands::report()
{
    QString url;
    ExitCode code = ExitCode::Done;
    if (!usable(&url, &code))
        return code;
    RecordHistory::Question question;
    // Only the serial is set; every other field of the question keeps its default.
    question.serial = request.serial;
    const std::optional<RecordHistory::Lines> lines = readHistory(url, question, &code);
    if (!lines)
        return code;
    return ReportCommand(request, output)
        .fromHistory(Journal::history(lines->entries),
            tr("В базе данных журнала нет модуля с серийным номером %1, чьи настройки известны "
               "(список: tarsvind-cli history --record).")
                .arg(request.serial));
}

ExitCode RecordCommands::shift()
{
    QString url;
    ExitCode code = ExitCode::Done;
    if (!usable(&url, &code))
        return code;
    struct Read : Talk {
        ShiftReport::Figures figures;
    };
    const auto read = std::make_shared<Read>();
    // The period is copied into the worker by value, as url and question are in the others, so the
    // worker keeps nothing of the command's stack.
    const ShiftReport::Period period { request.from, request.to, request.station };
    const bool answered = BoundedWait::run(
        [read, url, period] {
            RecordDatabase database(url);
            const auto figures = ShiftReport::read(database, period, &read->error);
            read->ok = figures.has_value();
            if (figures)
                read->figures = *figures;
        },
        AnswerMs, interrupted);
    if (!answered || !read->ok)
        return unreachable(answered ? read->error : noAnswerText(), !answered && interrupted());
    // The figures are read only after an answer, once the worker has finished writing them.
    return ShiftReportCommand(request, output).write(read->figures);
}
