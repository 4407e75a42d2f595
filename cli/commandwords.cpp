/*
 * Reads the words that follow a command name into fields of CliRequest and returns the refusal to
 * print, or an empty string when the words are acceptable. The public functions share the
 * signature of a row's words reader, so the table can point at them directly. Each one takes what
 * it uses from the front of the list and leaves the other words in it. Some of them read request
 * fields that the options set, so those fields must already be filled when they run.
 */
#include "commandwords.h"

#include "presetwords.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// record report's --from, --to and --station into `request`; what is wrong with them, or with
// options record's other actions do not take.
QString recordPeriod(const QCommandLineParser& parser, CliRequest& request)
{
    // Only the report action may take these six options. The first one given, in this order, is
    // named in the refusal; for example record status --output is refused for --output.
    const bool report = request.recordAction == QLatin1String("report");
    for (const char* option : { "from", "to", "station", "output", "yes", "force" }) {
        if (!report && parser.isSet(QString::fromLatin1(option)))
            return QCoreApplication::translate(
                "CommandLine", "Параметр --%1 относится только к record report.")
                .arg(QString::fromLatin1(option));
    }
    if (!report)
        return QString();
    request.station = parser.value("station");
    // A missing --from gives an empty text, which sinceDate turns into an invalid time, so the
    // refusal below also covers an omitted --from.
    request.from = CommandWords::sinceDate(parser.value("from"));
    // Without --to the period ends at the current time.
    request.to = parser.isSet("to") ? CommandWords::sinceDate(parser.value("to"))
                                    : QDateTime::currentDateTime();
    if (!request.from.isValid() || !request.to.isValid())
        return QCoreApplication::translate("CommandLine",
            "record report ждёт --from ВРЕМЯ и, если не до сих пор, --to ВРЕМЯ: ГГГГ-ММ-ДД или "
            "ГГГГ-ММ-ДД ЧЧ:ММ[:СС].");
    // Equal times are refused as well, so the period is never empty.
    if (request.from >= request.to)
        return QCoreApplication::translate(
            "CommandLine", "В record report --from должно быть раньше --to.");
    return QString();
}

// The file a command reads or writes, when it is given; `needed` says when it must be.
QString file(QStringList& words, CliRequest& request, bool needed)
{
    // With no words left, a needed file is a refusal naming the command, while an optional one is
    // simply absent.
    if (words.isEmpty())
        return needed ? QCoreApplication::translate("CommandLine", "Команде %1 нужен файл.")
                            .arg(request.command)
                      : QString();
    // Only the first word is taken; any further words stay in the list.
    request.file = words.takeFirst();
    return QString();
}

} // namespace

QDateTime CommandWords::sinceDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    // Only a valid ISO day of exactly ten characters counts as a bare day, at local midnight.
    // Anything longer goes on to the date-time parse, so a given time is not dropped.
    if (day.isValid() && trimmed.size() == 10)
        return QDateTime(day, QTime(0, 0), Qt::LocalTime);
    QString iso = trimmed;
    // A space in the eleventh character, as in ГГГГ-ММ-ДД ЧЧ:ММ, becomes the ISO T separator so
    // Qt's ISO parser accepts it.
    if (iso.size() > 10 && iso[10] == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Falls back to plain ISO when the form with milliseconds fails. Text neither form reads
    // yields an invalid QDateTime, which callers must test for.
    if (!time.isValid())
        time = QDateTime::fromString(iso, Qt::ISODate);
    return time;
}

QString CommandWords::file(QStringList& words, const QCommandLineParser&, CliRequest& request)
{
    return ::file(words, request, true);
}

QString CommandWords::optionalFile(
    QStringList& words, const QCommandLineParser&, CliRequest& request)
{
    return ::file(words, request, false);
}

// flash --latest and --resume take their file from the library.
QString CommandWords::flashFile(QStringList& words, const QCommandLineParser&, CliRequest& request)
{
    // The file is optional only with --latest or --resume, so request.latest and request.resume
    // must already be set from the options.
    return ::file(words, request, !request.latest && !request.resume);
}

QString CommandWords::preset(QStringList& words, const QCommandLineParser&, CliRequest& request)
{
    const QString wrong = PresetWords::parseWords(words, request);
    // Clears the list after PresetWords::parseWords, so no word remains after this reader,
    // whatever parseWords took.
    words.clear();
    return wrong;
}

QString CommandWords::firmware(QStringList& words, const QCommandLineParser&, CliRequest& request)
{
    // `firmware list` is `firmware`, as a user who has just typed `firmware update` may write it.
    if (words.value(0) == QLatin1String("list")) {
        words.removeFirst();
    } else if (words.value(0) == QLatin1String("update")) {
        words.removeFirst();
        // request.module must already hold --module's value for this check to see it.
        request.update = true;
        if (request.module)
            return QCoreApplication::translate(
                "CommandLine", "firmware update читает ленту прошивок: без --module.");
    }
    return QString();
}

QString CommandWords::record(
    QStringList& words, const QCommandLineParser& parser, CliRequest& request)
{
    // A missing first word gives an empty action, which matches none of the three and is refused.
    const QString action = words.isEmpty() ? QString() : words.takeFirst();
    if (action != QLatin1String("status") && action != QLatin1String("sync")
        && action != QLatin1String("report"))
        return QCoreApplication::translate(
            "CommandLine", "Команде record нужно действие: status, sync или report.");
    request.recordAction = action;
    return recordPeriod(parser, request);
}
