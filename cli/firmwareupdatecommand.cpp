/*
 * Runs firmware update. It loads the feed settings, runs FeedUpdate against the library and
 * journal with a per-file progress callback, and turns the report into JSON and text. finish maps
 * the report's problem to an exit status and adds when the feed was last read. It fails with
 * FileRefused when any file has a problem, while still printing the document.
 */
#include "firmwareupdatecommand.h"

#include "feedorigin.h"
#include "feedsettings.h"
#include "feedupdate.h"
#include "language.h"
#include "progressbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QProcessEnvironment>

#include <memory>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FirmwareUpdateCommand", text); }

QString timeText(const QDateTime& time)
{
    // Local time to the second, year first.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonValue timeOrNull(const QDateTime& time)
{
    // JSON times are UTC in ISO form; an invalid time, such as a lastFetched for a feed never
    // read, is null.
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

// The catalogue refused or unreachable: the status a script already knows for each.
ExitCode codeOf(FeedReport::Problem problem)
{
    // NoFeed is a usage error and an unreachable or busy feed is RecordUnavailable; any other
    // problem counts as a refused file.
    switch (problem) {
    case FeedReport::Problem::None:
        return ExitCode::Done;
    case FeedReport::Problem::NoFeed:
        return ExitCode::Usage;
    case FeedReport::Problem::Unreachable:
    case FeedReport::Problem::Busy:
        // As a central record that does not answer: the local library is as it was.
        return ExitCode::RecordUnavailable;
    default:
        return ExitCode::FileRefused;
    }
}

} // namespace

FirmwareUpdateCommand::FirmwareUpdateCommand(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

QString FirmwareUpdateCommand::originText(const QString& copy)
{
    const QUrl origin = FeedOrigin::of(copy);
    // Only the host of the feed's URL is shown, not the whole address.
    return origin.isEmpty() ? QString() : tr("из ленты %1").arg(origin.host());
}

QString FirmwareUpdateCommand::lastFetchedText(const QDateTime& fetched)
{
    return fetched.isValid() ? tr("Лента прошивок прочитана: %1").arg(timeText(fetched))
                             : tr("Лента прошивок ещё ни разу не прочитана.");
}

QJsonObject FirmwareUpdateCommand::fileJson(const FeedReport::File& file)
{
    // kept is checked before alreadyKept, and a file that is neither is "failed". Only a file that
    // is not ok carries kind and message.
    const QString result = file.kept ? QStringLiteral("kept")
        : file.alreadyKept           ? QStringLiteral("already")
                                     : QStringLiteral("failed");
    QJsonObject object { { "identifier", file.identifier }, { "version", file.version },
        { "url", file.url.toString() }, { "size", file.size },
        { "sha256", QString::fromLatin1(file.sha256) }, { "result", result },
        { "library", file.path.isEmpty() ? QJsonValue() : QJsonValue(file.path) },
        { "notes", file.notes.isEmpty() ? QJsonValue() : QJsonValue(file.notes) } };
    if (!file.ok()) {
        object.insert("kind", file.kind);
        object.insert("message", file.message);
    }
    return object;
}

QString FirmwareUpdateCommand::fileText(const FeedReport::File& file)
{
    if (file.kept)
        return tr("Получена прошивка %1 %2: %3")
                   .arg(file.identifier, file.version, QDir::toNativeSeparators(file.path))
            + (file.notes.isEmpty() ? QString() : QStringLiteral("\n  ") + file.notes);
    if (file.alreadyKept)
        return tr("Прошивка %1 %2 уже в библиотеке: %3")
            .arg(file.identifier, file.version, QDir::toNativeSeparators(file.path));
    return tr("Прошивка %1 %2 не получена (%3): %4")
        .arg(file.identifier, file.version, file.kind, file.message);
}

ExitCode FirmwareUpdateCommand::run() const
{
    const FeedSettings settings = FeedSettings::load();
    FeedUpdate::Options options;
    options.language
        = Language::choose(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    std::unique_ptr<ProgressBar> bar;
    QString barFile;
    // When the reported file changes, the previous bar is finished and a new one is started,
    // labelled with the entry's identifier and version.
    options.progress = [&](const FeedIndex::Entry& entry, qint64 done, qint64 total) {
        if (barFile != entry.file) {
            if (bar)
                bar->finish();
            barFile = entry.file;
            bar = ProgressBar::onStderr(entry.identifier + QLatin1Char(' ') + entry.version.text());
        }
        // The bar may be null, so updates are guarded. The percent keeps total at least 1 so that
        // a zero total divides safely; 512 of 2048 bytes gives 25.
        if (bar)
            bar->update(int(done * 100 / std::max<qint64>(1, total)));
        return true;
    };
    const FeedReport report
        = FeedUpdate(settings, TrustConfiguration::load(), FirmwareLibrary(), Journal(), options)
              .run();
    // The last file's bar is finished here, because the callback closes a bar only when the next
    // file starts.
    if (bar)
        bar->finish();

    // serial is null when the report's serial is negative.
    QJsonObject document {
        { "feed", settings.configured() ? QJsonValue(settings.url().toString()) : QJsonValue() },
        { "serial", report.serial >= 0 ? QJsonValue(report.serial) : QJsonValue() },
        { "expires", timeOrNull(report.expires) }, { "lastFetched", timeOrNull(report.lastFetched) }
    };
    QJsonArray files;
    QStringList lines;
    if (settings.configured())
        lines << tr("Лента прошивок: %1").arg(settings.url().toDisplayString());
    for (const FeedReport::File& file : report.files) {
        files.append(fileJson(file));
        lines << fileText(file);
    }
    document.insert("files", files);
    document.insert("brought", report.brought());
    return finish(report, document, lines);
}

ExitCode FirmwareUpdateCommand::finish(
    const FeedReport& report, QJsonObject document, QStringList lines) const
{
    ExitCode code = codeOf(report.problem);
    // Failing, the message adds when the feed was last read, since the library still serves
    // offline. NoFeed gets the report's message alone.
    if (code != ExitCode::Done) {
        // Offline the library still serves: say when the feed last came, and that it did not now.
        const QString message = report.problem == FeedReport::Problem::NoFeed
            ? report.message
            : report.message + QLatin1Char('\n') + lastFetchedText(report.lastFetched);
        CliOutput::fail(code, report.kind(), message);
    } else {
        lines << lastFetchedText(report.lastFetched);
        lines << (report.files.isEmpty() ? tr("Новых прошивок нет.")
                                         : tr("Получено файлов: %1, не получено: %2")
                                               .arg(report.brought())
                                               .arg(report.failed()));
        // Only the first file with a problem is remembered; its line is already among the printed
        // lines.
        for (const FeedReport::File& file : report.files) {
            if (!file.ok()) {
                // Said on stdout with the file's line; kept for the JSON error and the status.
                CliOutput::remember(ExitCode::FileRefused, file.kind, file.message);
                code = ExitCode::FileRefused;
                break;
            }
        }
    }
    if (code != ExitCode::Done)
        document.insert("error", CliOutput::errorDocument(code, int(code)).value("error"));
    // With no feed configured, the text output is skipped and the failure message is all that is
    // said; for a JSON request the document is printed even then.
    if (report.problem != FeedReport::Problem::NoFeed || request.json)
        output.result(document, lines.join(QLatin1Char('\n')));
    return code;
}
