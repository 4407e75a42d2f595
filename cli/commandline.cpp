/*
 * Turns the program's argument list into a CliRequest, or into help text, a version line or a
 * usage error, all carried in CommandLine::Parsed. parse first looks for --json by hand, rewrites
 * a bare --wait with expandWait, and lets QCommandLineParser read every option. It then checks the
 * result step by step: help, parser errors, version, the command word, options that belong to
 * other commands, and each command's own words. After that it reads and checks the option values
 * one at a time. The first problem found ends parsing with a message that also names the command's
 * --help, and the request is set only when every check passes.
 */
#include "commandline.h"

#include "firmwarecommands.h"
#include "modulebus.h"
#include "presetcommands.h"
#include "settingnames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Pairs a command word as typed with the command it selects; the words must be unique, because
// parse picks the command by comparing the word with each entry.
struct CommandName {
    const char* name;
    CliRequest::Command command;
};

// The one list of command words: commandNames builds the known names from it in this order, and
// parse looks the typed word up here.
constexpr CommandName commands[] = {
    { "list", CliRequest::Command::List },
    { "info", CliRequest::Command::Info },
    { "cars", CliRequest::Command::Cars },
    { "settings", CliRequest::Command::Settings },
    { "set", CliRequest::Command::Set },
    { "backup", CliRequest::Command::Backup },
    { "restore", CliRequest::Command::Restore },
    { "flash", CliRequest::Command::Flash },
    { "history", CliRequest::Command::History },
    { "preset", CliRequest::Command::Preset },
    { "report", CliRequest::Command::Report },
    { "check", CliRequest::Command::Check },
    { "firmware", CliRequest::Command::Firmware },
    { "record", CliRequest::Command::Record },
};

// Adds a second line pointing at help: with command "flash" it reads "tarsvind-cli flash --help",
// and with no command "tarsvind-cli --help".
QString usageError(const QString& text, const QString& command = QString())
{
    // The command and its trailing space are added together, so the hint never has a double space
    // when no command is named.
    return text + QLatin1Char('\n')
        + QCoreApplication::translate("CommandLine", "Справка: tarsvind-cli %1--help")
              .arg(command.isEmpty() ? QString() : command + QLatin1Char(' '));
}

// Options that only some commands take: given to another command they are a mistake the user
// should hear about, not something silently ignored.
QString misplacedOption(const QCommandLineParser& parser, CliRequest::Command command)
{
    using Command = CliRequest::Command;
    // --path, --wait and --progress are accepted exactly when FirmwareCommands::takesModule says
    // the command works on a module, which can depend on whether --module was given.
    const bool onModule = FirmwareCommands::takesModule(command, parser.isSet("module"));
    // Options left out of this table, such as --json, --quiet, --serial, --help and --version, are
    // accepted with every command.
    const struct {
        const char* option;
        bool allowed;
    } rules[] = {
        { "car", command == Command::Set },
        { "car-name", command == Command::Set },
        { "on", command == Command::Set },
        { "off", command == Command::Set },
        // Also the answer to "replace the file?" of the commands that write one.
        { "yes",
            command == Command::Flash || command == Command::Restore || command == Command::Set
                || command == Command::Backup || command == Command::Preset
                || command == Command::Report || command == Command::Record },
        { "each", command == Command::Flash },
        { "all", command == Command::Flash || command == Command::History },
        { "path", onModule },
        { "wait", onModule },
        { "progress", onModule },
        { "last", command == Command::History },
        { "since", command == Command::History },
        { "preset", command == Command::Set || command == Command::Flash },
        { "replace", command == Command::Preset },
        { "output", command == Command::Report || command == Command::Record },
        { "from", command == Command::Record },
        { "to", command == Command::Record },
        { "station", command == Command::Record },
        { "technician", command == Command::Report },
        { "workshop", command == Command::Report },
        { "vehicle", command == Command::Report },
        { "notes", command == Command::Report },
        { "latest", command == Command::Flash },
        { "allow-older", command == Command::Flash },
        { "force",
            command == Command::Flash || command == Command::Backup || command == Command::Preset
                || command == Command::Report || command == Command::Record },
        { "resume", command == Command::Flash },
        { "module", command == Command::Firmware },
        { "record", command == Command::History || command == Command::Report },
    };
    // Only the first misplaced option in table order is reported, even when several are present.
    for (const auto& rule : rules) {
        if (!rule.allowed && parser.isSet(QString::fromLatin1(rule.option)))
            return QString::fromLatin1(rule.option);
    }
    // An empty name means every option given fits the command.
    return {};
}

// The option a message of the parser names, when the message is `qtText` in the language Qt's
// own texts are in: Russian when its catalogue is installed, English otherwise.
std::optional<QString> optionIn(const QString& text, const char* qtText)
{
    // Kept out of a literal call so that our catalogue does not take Qt's texts for its own.
    static const char* const context = "QCommandLineParser";
    // The pattern is Qt's message in whatever language is installed, with %1 where the option name
    // goes; a translation without %1 cannot be matched, so no option is found.
    const QString pattern = QCoreApplication::translate(context, qtText);
    // The parts before and after %1 are escaped and anchored at both ends, so text the parser
    // wrote in another form never matches by accident.
    const int at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0)
        return std::nullopt;
    // For example, with the pattern "Missing value after '%1'." and the text "Missing value after
    // 'X'.", the capture is X.
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(pattern.left(at))
        + QStringLiteral("(.*)") + QRegularExpression::escape(pattern.mid(at + 2))
        + QLatin1Char('$'));
    // A whole-text match is required; a message that only contains the pattern somewhere inside it
    // is passed on untouched.
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// The parser's own messages are terse; the two a user can meet besides an unknown option are
// told again in our words, anything else is passed on as it is.
QString parserError(const QCommandLineParser& parser)
{
    // Unknown options are checked first, and only the first one is named even when there are
    // several.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QCoreApplication::translate("CommandLine", "Неизвестный параметр: %1")
            .arg(unknown.first());
    // The error text is compared with Qt's two messages about option values; each gives a clearer
    // message of our own.
    const QString text = parser.errorText();
    if (const auto option = optionIn(text, "Missing value after '%1'."))
        return QCoreApplication::translate("CommandLine", "Параметру %1 нужно значение.")
            .arg(*option);
    if (const auto option = optionIn(text, "Unexpected value after '%1'."))
        return QCoreApplication::translate("CommandLine", "Параметр %1 не принимает значения.")
            .arg(*option);
    // Any other parser message is shown as it stands, behind a general prefix.
    return QCoreApplication::translate("CommandLine", "Неверные аргументы: %1").arg(text);
}

// Whether --json is among the options, looked for by hand: a usage error is answered in JSON too
// when it was asked for, though the parser did not get that far.
bool asksForJson(const QStringList& arguments)
{
    // The scan starts at 1 because index 0 is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        // After "--" every word is positional, so a later "--json" is a file name and not the
        // option.
        if (arguments[i] == QLatin1String("--"))
            return false;
        // "-json" counts as well, because parse reads single-dash words as long options.
        if (arguments[i] == QLatin1String("--json") || arguments[i] == QLatin1String("-json"))
            return true;
    }
    return false;
}

} // namespace

// The names come out in the order of the commands table; parse also uses this list to decide
// whether a word is a command before any help or error is chosen.
QStringList CommandLine::commandNames()
{
    QStringList names;
    for (const CommandName& entry : commands)
        names << QString::fromLatin1(entry.name);
    return names;
}

// QCommandLineParser has no option with an optional value: a bare --wait becomes --wait=-1,
// "as long as it takes", so the word after it is never taken for the number of seconds.
QStringList CommandLine::expandWait(const QStringList& arguments)
{
    QStringList expanded;
    bool optionsEnded = false;
    // Only "--" itself switches off the rewriting; every argument after it, including a literal
    // "--wait", is copied unchanged.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            optionsEnded = true;
        // A bare --wait becomes --wait=forever, which parse maps to ModuleBus::Forever. A number
        // of seconds must therefore be joined to the option, as in --wait=30, since "--wait 30"
        // leaves 30 as a positional argument.
        expanded << (!optionsEnded && argument == QLatin1String("--wait")
                ? QStringLiteral("--wait=forever")
                : argument);
    }
    return expanded;
}

// Returns an invalid QDateTime when the text is neither a date nor a date and time; callers check
// isValid and report the error themselves.
QDateTime CommandLine::sinceDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    // Only a text of exactly ten characters is taken as a whole day, which starts at local
    // midnight; a longer text goes on to be read as a date and time.
    if (day.isValid() && trimmed.size() == 10)
        return QDateTime(day, QTime(0, 0), Qt::LocalTime);
    QString iso = trimmed;
    // A space after the date is changed to the ISO 'T', so "YYYY-MM-DD HH:MM" is read in the same
    // way as "YYYY-MM-DDTHH:MM".
    if (iso.size() > 10 && iso[10] == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    // The millisecond form is tried first, and the plain ISO form is tried only if that fails.
    QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(iso, Qt::ISODate);
    return time;
}

// Checks and fills the time span for record actions, and returns an empty string when everything
// fits. Only the report action may take period and file options; for the status and sync actions
// any of them is an error.
QString CommandLine::recordPeriod(const QCommandLineParser& parser, CliRequest& request)
{
    const bool report = request.recordAction == QLatin1String("report");
    // The first of these options found is the one named in the message, in this order.
    for (const char* option : { "from", "to", "station", "output", "yes", "force" }) {
        if (!report && parser.isSet(QString::fromLatin1(option)))
            return QCoreApplication::translate(
                "CommandLine", "Параметр --%1 относится только к record report.")
                .arg(QString::fromLatin1(option));
    }
    // For status and sync there is nothing more to read, so the request's period fields are left
    // as they are.
    if (!report)
        return QString();
    request.station = parser.value("station");
    request.from = sinceDate(parser.value("from"));
    // Without --to the span runs up to the moment of parsing.
    request.to = parser.isSet("to") ? sinceDate(parser.value("to")) : QDateTime::currentDateTime();
    // A missing --from reads as empty text, which sinceDate cannot parse, so --from is in effect
    // required.
    if (!request.from.isValid() || !request.to.isValid())
        return QCoreApplication::translate("CommandLine",
            "record report ждёт --from ВРЕМЯ и, если не до сих пор, --to ВРЕМЯ: ГГГГ-ММ-ДД или "
            "ГГГГ-ММ-ДД ЧЧ:ММ[:СС].");
    // Equal times are refused as well, so the span is never empty.
    if (request.from >= request.to)
        return QCoreApplication::translate(
            "CommandLine", "В record report --from должно быть раньше --to.");
    return QString();
}

// Each check below returns as soon as it fails, and the order decides which problem the user hears
// about first. A help request wins over parser errors, and both win over --version.
CommandLine::Parsed CommandLine::parse(const QStringList& arguments)
{
    Parsed parsed;
    // This is decided before the parser runs, so even an error about arguments the parser rejected
    // keeps the JSON form the user asked for.
    parsed.json = asksForJson(arguments);
    QCommandLineParser parser;
    // Single-dash words such as -json are read as long options rather than as bundles of
    // one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({ "h", "help" }, QString());
    const QCommandLineOption version("version", QString());
    parser.addOptions({ help, version, { "json", QString() }, { { "q", "quiet" }, QString() },
        { "progress", QString() }, { "wait", QString(), "SECONDS" }, { "path", QString(), "PATH" },
        { "serial", QString(), "SERIAL" }, { { "y", "yes" }, QString() }, { "each", QString() },
        { "all", QString() }, { "car", QString(), "NUMBER" }, { "car-name", QString(), "NAME" },
        { "on", QString(), "N" }, { "off", QString(), "N" }, { "last", QString(), "N" },
        { "since", QString(), "DATE" }, { "latest", QString() }, { "resume", QString() },
        { "module", QString() }, { "allow-older", QString() }, { "force", QString() } });
    parser.addOptions({ { "preset", QString(), "NAME" }, { "replace", QString() },
        { "output", QString(), "FILE" }, { "technician", QString(), "NAME" },
        { "workshop", QString(), "NAME" }, { "vehicle", QString(), "TEXT" },
        { "notes", QString(), "TEXT" }, { "record", QString() } });
    parser.addOptions({ { "from", QString(), "TIME" }, { "to", QString(), "TIME" },
        { "station", QString(), "STATION" } });

    // The options are registered in several addOptions calls, all before this single parse.
    const bool understood = parser.parse(expandWait(arguments));
    QStringList positional = parser.positionalArguments();
    const QString name = positional.isEmpty() ? QString() : positional.first();
    // This only decides which help or error hint to show; the command itself is looked up again
    // below.
    const bool named = commandNames().contains(name);
    // `flash --help` is the command's own help, whatever else is on the line.
    if (parser.isSet(help) || (!understood && arguments.contains(QLatin1String("--help")))) {
        // A known command word gives that command's own help; anything else gives the general
        // help.
        parsed.output = named ? commandHelp(name) : helpText();
        return parsed;
    }
    // A parser error names the command's --help only when the first positional word is a known
    // command.
    if (!understood) {
        parsed.error = usageError(parserError(parser), named ? name : QString());
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.output
            = QStringLiteral("tarsvind-cli %1\n").arg(QCoreApplication::applicationVersion());
        return parsed;
    }

    // The first positional argument is the command word; having none is a usage error.
    if (positional.isEmpty()) {
        parsed.error
            = usageError(QCoreApplication::translate("CommandLine", "Не указана команда."));
        return parsed;
    }
    // The command word is removed, so only the command's own words and file remain in positional.
    positional.takeFirst();
    CliRequest request;
    bool known = false;
    // The scan goes on after a hit, but the command words are unique, so at most one entry
    // matches.
    for (const CommandName& entry : commands) {
        if (name == QLatin1String(entry.name)) {
            request.command = entry.command;
            known = true;
        }
    }
    if (!known) {
        parsed.error = usageError(
            QCoreApplication::translate("CommandLine", "Неизвестная команда: %1").arg(name));
        return parsed;
    }
    // Every later refusal goes through here: the error gets the command's help hint, and the
    // returned Parsed keeps the json flag set above.
    const auto refuse = [&parsed, &name](const QString& text) {
        parsed.error = usageError(text, name);
        return parsed;
    };
    // Options that belong to other commands are refused before any value is read, so a wrong
    // option is named even when its value would also be invalid.
    const QString misplaced = misplacedOption(parser, request.command);
    if (!misplaced.isEmpty())
        return refuse(
            QCoreApplication::translate("CommandLine", "Параметр --%1 не относится к команде %2.")
                .arg(misplaced, name));

    using Command = CliRequest::Command;
    request.latest = parser.isSet("latest");
    // --force also allows an older firmware, but it is kept separately in request.force too.
    request.allowOlder = parser.isSet("allow-older") || parser.isSet("force");
    request.force = parser.isSet("force");
    request.resume = parser.isSet("resume");
    request.module = parser.isSet("module");
    // The preset words are read by PresetCommands and then cleared, so the extra-argument check
    // below does not count them.
    if (request.command == Command::Preset) {
        const QString wrong = PresetCommands::parseWords(positional, request);
        if (!wrong.isEmpty())
            return refuse(wrong);
        positional.clear();
    }
    if (request.command == Command::Record) {
        // The action is the first word after "record"; any other word, or none at all, is refused.
        const QString action = positional.isEmpty() ? QString() : positional.takeFirst();
        if (action != QLatin1String("status") && action != QLatin1String("sync")
            && action != QLatin1String("report"))
            return refuse(QCoreApplication::translate(
                "CommandLine", "Команде record нужно действие: status, sync или report."));
        // The action must be stored first, because recordPeriod decides by it whether the period
        // options are allowed.
        request.recordAction = action;
        const QString period = recordPeriod(parser, request);
        if (!period.isEmpty())
            return refuse(period);
    }
    // --record is read here for every command; misplacedOption has already limited it to history
    // and report.
    request.record = parser.isSet("record");
    // `firmware list` is `firmware`, as a user who has just typed `firmware update` may write it.
    if (request.command == Command::Firmware && positional.value(0) == QLatin1String("list"))
        positional.removeFirst();
    else if (request.command == Command::Firmware
        && positional.value(0) == QLatin1String("update")) {
        // "update" is consumed as a word, so it never reaches the file check below.
        positional.removeFirst();
        request.update = true;
        // --module is refused only with update; together with plain firmware it makes
        // ModuleCommands handle the command later on.
        if (request.module)
            return refuse(QCoreApplication::translate(
                "CommandLine", "firmware update читает ленту прошивок: без --module."));
    }
    // takesFile means one positional file is allowed; needsFile means it is required.
    const bool takesFile = request.command == Command::Backup || request.command == Command::Restore
        || request.command == Command::Flash || request.command == Command::Check;
    // flash needs a file unless --latest or --resume tells it where to get the firmware.
    const bool needsFile = request.command == Command::Restore
        || (request.command == Command::Flash && !request.latest && !request.resume)
        || request.command == Command::Check;
    // Anything past the allowed count is an error naming the last word: "backup a b" leaves two
    // words where one is allowed, so it reports b.
    if (positional.size() > (takesFile ? 1 : 0))
        return refuse(QCoreApplication::translate("CommandLine", "Лишний аргумент: %1")
                          .arg(positional.last()));
    // For example, "check" with no file is refused here, while "backup" with no file goes on.
    if (needsFile && positional.isEmpty())
        return refuse(
            QCoreApplication::translate("CommandLine", "Команде %1 нужен файл.").arg(name));
    if (!positional.isEmpty())
        request.file = positional.first();
    // --each and --all are passed in directly because request.each and request.all are only set
    // below.
    const QString libraryChoice
        = FirmwareCommands::choiceProblem(request, parser.isSet("each") || parser.isSet("all"));
    if (!libraryChoice.isEmpty())
        return refuse(libraryChoice);

    request.json = parser.isSet("json");
    request.quiet = parser.isSet("quiet");
    request.progress = parser.isSet("progress");
    request.yes = parser.isSet("yes");
    request.each = parser.isSet("each");
    request.all = parser.isSet("all");
    request.path = parser.value("path");
    // The serial number is trimmed, so a value made only of spaces counts as empty and is refused.
    request.serial = parser.value("serial").trimmed();
    // An empty value is refused only when --serial was given; when it is absent the empty string
    // means "any module".
    if (parser.isSet("serial") && request.serial.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine", "Пустой серийный номер."));
    if (parser.isSet("path") && parser.isSet("serial"))
        return refuse(QCoreApplication::translate(
            "CommandLine", "Укажите модуль путём или серийным номером, не тем и другим."));
    if (parser.isSet("quiet") && parser.isSet("progress"))
        return refuse(QCoreApplication::translate(
            "CommandLine", "--quiet и --progress противоречат друг другу."));
    // Only a whole number of seconds of 0 or more is accepted, or the word "forever" that
    // expandWait put in place of a bare --wait.
    if (parser.isSet("wait")) {
        const QString value = parser.value("wait");
        bool ok = false;
        const int seconds = value.toInt(&ok);
        // "forever" is checked before ok because toInt fails on that word.
        if (value == QLatin1String("forever"))
            request.waitSeconds = ModuleBus::Forever;
        else if (!ok || seconds < 0)
            return refuse(QCoreApplication::translate("CommandLine", "--wait ждёт число секунд: %1")
                              .arg(value));
        else
            request.waitSeconds = seconds;
    }
    // The two ways of flashing several modules cannot be mixed.
    if (request.each && request.all)
        return refuse(QCoreApplication::translate("CommandLine",
            "--each прошивает модули по очереди, --all — все сразу: выберите одно."));
    // Flashing every module cannot also name one module; the message names whichever of the two
    // options was used.
    if (request.command == Command::Flash && (request.each || request.all)
        && (!request.path.isEmpty() || !request.serial.isEmpty()))
        return refuse(QCoreApplication::translate(
            "CommandLine", "--%1 прошивает каждый модуль: без --path и --serial.")
                          .arg(request.each ? QStringLiteral("each") : QStringLiteral("all")));

    // --last must be a whole number of 1 or more; 0 and negative numbers are refused.
    if (parser.isSet("last")) {
        bool ok = false;
        const int last = parser.value("last").toInt(&ok);
        if (!ok || last < 1)
            return refuse(QCoreApplication::translate(
                "CommandLine", "--last ждёт число записей больше нуля: %1")
                              .arg(parser.value("last")));
        request.last = last;
    }
    // --since uses the same date formats as record report's --from and --to.
    if (parser.isSet("since")) {
        request.since = sinceDate(parser.value("since"));
        if (!request.since.isValid())
            return refuse(QCoreApplication::translate(
                "CommandLine", "--since ждёт дату: ГГГГ-ММ-ДД или ГГГГ-ММ-ДД ЧЧ:ММ[:СС]: %1")
                              .arg(parser.value("since")));
    }

    // A car is named by number or by name, but never by both.
    if (parser.isSet("car") && parser.isSet("car-name"))
        return refuse(QCoreApplication::translate(
            "CommandLine", "Укажите автомобиль номером или названием, не тем и другим."));
    if (parser.isSet("car")) {
        bool ok = false;
        // toUInt rejects negative numbers and anything that is not a number; values above 9999 are
        // refused, so the cast to quint16 cannot overflow.
        const uint number = parser.value("car").toUInt(&ok);
        if (!ok || number > 9999)
            return refuse(QCoreApplication::translate(
                "CommandLine", "Номер автомобиля — число от 0 до 9999: %1")
                              .arg(parser.value("car")));
        request.carNumber = quint16(number);
    }
    request.carName = parser.value("car-name");
    // As with --serial, an empty name is an error only when the option was actually given.
    if (parser.isSet("car-name") && request.carName.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine", "Пустое название автомобиля."));
    // --on and --off may each be repeated; each value is a setting number or a setting name,
    // turned into a number by SettingNames::number.
    for (const auto& [option, target] :
        { std::pair { "on", &request.switchOn }, std::pair { "off", &request.switchOff } }) {
        for (const QString& value : parser.values(QString::fromLatin1(option))) {
            const std::optional<int> number = SettingNames::number(value);
            if (!number)
                return refuse(QCoreApplication::translate("CommandLine",
                    "Настройка — номер от 1 до 14 или её название (список: tarsvind-cli "
                    "settings): --%1 %2")
                                  .arg(QString::fromLatin1(option), value));
            // Repeats are dropped, so "--on 3 --on 3" turns setting 3 on once.
            if (!target->contains(*number))
                target->append(*number);
        }
    }
    // A setting in both lists is refused: "--on 3 --off 3" names setting 3.
    for (int number : std::as_const(request.switchOn)) {
        if (request.switchOff.contains(number))
            return refuse(QCoreApplication::translate(
                "CommandLine", "Настройка %1 не может быть и включена, и выключена.")
                              .arg(number));
    }
    request.preset = parser.value("preset");
    request.replace = parser.isSet("replace");
    request.output = parser.value("output");
    request.technician = parser.value("technician");
    request.workshop = parser.value("workshop");
    request.vehicle = parser.value("vehicle");
    request.notes = parser.value("notes");
    // changesNamed is true when any direct change was given; it decides whether --preset may be
    // used and whether set has anything to do.
    const bool changesNamed = request.carNumber || !request.carName.isEmpty()
        || !request.switchOn.isEmpty() || !request.switchOff.isEmpty();
    // A preset replaces the direct changes, so it is refused next to any of them and also when its
    // value is empty.
    if (parser.isSet("preset") && (request.preset.isEmpty() || changesNamed))
        return refuse(QCoreApplication::translate("CommandLine",
            "--preset ждёт название или файл шаблона, без --car, --car-name, --on и --off."));
    // Said before any module is looked for: the command line links none of the screens' PDF.
    if (request.output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return refuse(QCoreApplication::translate("CommandLine",
            "Командная строка пишет отчёт только в HTML; PDF сохраняет и печатает программатор. "
            "Укажите файл .html."));
    // A report taken from the records is looked up by serial number, so report --record needs
    // --serial.
    if (request.command == Command::Report && request.record && request.serial.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine",
            "report --record составляет отчёт по серийному номеру: --serial НОМЕР."));
    // set with neither a direct change nor a preset would do nothing, so it is refused.
    if (request.command == Command::Set && !changesNamed && request.preset.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine",
            "Команде set нужно что-то изменить: --car, --car-name, --on, --off или --preset."));
    // The request is filled only here, after every check has passed; every earlier return leaves
    // it empty.
    parsed.request = request;
    return parsed;
}
