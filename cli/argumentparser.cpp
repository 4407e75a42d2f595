#include "argumentparser.h"

#include "commandtable.h"
#include "commandwords.h"
#include "libraryfirmware.h"
#include "modulebus.h"
#include "settingnames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The options, with the name of the value each takes (none for a switch). Those only some
// commands take come first, in the order a line with several misplaced ones is told of them.
const struct {
    const char* name;
    const char* value;
} options[] = {
    { "car", "NUMBER" },
    { "car-name", "NAME" },
    { "on", "N" },
    { "off", "N" },
    { "yes", nullptr },
    { "each", nullptr },
    { "all", nullptr },
    { "path", "PATH" },
    { "wait", "SECONDS" },
    { "progress", nullptr },
    { "last", "N" },
    { "since", "DATE" },
    { "preset", "NAME" },
    { "replace", nullptr },
    { "output", "FILE" },
    { "from", "TIME" },
    { "to", "TIME" },
    { "station", "STATION" },
    { "technician", "NAME" },
    { "workshop", "NAME" },
    { "vehicle", "TEXT" },
    { "notes", "TEXT" },
    { "latest", nullptr },
    { "allow-older", nullptr },
    { "force", nullptr },
    { "resume", nullptr },
    { "module", nullptr },
    { "record", nullptr },
    { "json", nullptr },
    { "quiet", nullptr },
    { "serial", "SERIAL" },
};

QString usageError(const QString& text, const QString& command = QString())
{
    return text + QLatin1Char('\n')
        + QCoreApplication::translate("CommandLine", "Справка: tarsvind-cli %1--help")
              .arg(command.isEmpty() ? QString() : command + QLatin1Char(' '));
}

// Options that only some commands take: given to another command they are a mistake the user
// should hear about, not something silently ignored. --yes is also the answer to "replace the
// file?" of the commands that write one.
QString misplacedOption(const QCommandLineParser& parser, const CommandTable::Row& row)
{
    const QStringList restricted = CommandTable::restrictedOptions();
    const QStringList taken = CommandTable::options(row, parser.isSet("module"));
    for (const auto& option : options) {
        const QString name = QString::fromLatin1(option.name);
        if (restricted.contains(name) && !taken.contains(name) && parser.isSet(name))
            return name;
    }
    return {};
}

// The option a message of the parser names, when the message is `qtText` in the language Qt's
// own texts are in: Russian when its catalogue is installed, English otherwise.
std::optional<QString> optionIn(const QString& text, const char* qtText)
{
    // Kept out of a literal call so that our catalogue does not take Qt's texts for its own.
    static const char* const context = "QCommandLineParser";
    const QString pattern = QCoreApplication::translate(context, qtText);
    const int at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0)
        return std::nullopt;
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(pattern.left(at))
        + QStringLiteral("(.*)") + QRegularExpression::escape(pattern.mid(at + 2))
        + QLatin1Char('$'));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// The parser's own messages are terse; the two a user can meet besides an unknown option are
// told again in our words, anything else is passed on as it is.
QString parserError(const QCommandLineParser& parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QCoreApplication::translate("CommandLine", "Неизвестный параметр: %1")
            .arg(unknown.first());
    const QString text = parser.errorText();
    if (const auto option = optionIn(text, "Missing value after '%1'."))
        return QCoreApplication::translate("CommandLine", "Параметру %1 нужно значение.")
            .arg(*option);
    if (const auto option = optionIn(text, "Unexpected value after '%1'."))
        return QCoreApplication::translate("CommandLine", "Параметр %1 не принимает значения.")
            .arg(*option);
    return QCoreApplication::translate("CommandLine", "Неверные аргументы: %1").arg(text);
}

// Whether --json is among the options, looked for by hand: a usage error is answered in JSON too
// when it was asked for, though the parser did not get that far.
bool asksForJson(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return false;
        if (arguments[i] == QLatin1String("--json") || arguments[i] == QLatin1String("-json"))
            return true;
    }
    return false;
}

} // namespace

// QCommandLineParser has no option with an optional value: a bare --wait becomes --wait=-1,
// "as long as it takes", so the word after it is never taken for the number of seconds.
QStringList ArgumentParser::expandWait(const QStringList& arguments)
{
    QStringList expanded;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            optionsEnded = true;
        expanded << (!optionsEnded && argument == QLatin1String("--wait")
                ? QStringLiteral("--wait=forever")
                : argument);
    }
    return expanded;
}

ArgumentParser::Parsed ArgumentParser::parse(const QStringList& arguments)
{
    Parsed parsed;
    parsed.json = asksForJson(arguments);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({ "h", "help" }, QString());
    const QCommandLineOption version("version", QString());
    parser.addOptions(
        { help, version, { { "y", "yes" }, QString() }, { { "q", "quiet" }, QString() } });
    for (const auto& option : options) {
        const QString name = QString::fromLatin1(option.name);
        if (name != QLatin1String("yes") && name != QLatin1String("quiet"))
            parser.addOption(option.value ? QCommandLineOption(name, QString(), option.value)
                                          : QCommandLineOption(name, QString()));
    }

    const bool understood = parser.parse(expandWait(arguments));
    QStringList positional = parser.positionalArguments();
    const QString name = positional.isEmpty() ? QString() : positional.first();
    const CommandTable::Row* const row = CommandTable::find(name);
    // `flash --help` is the command's own help, whatever else is on the line.
    if (parser.isSet(help) || (!understood && arguments.contains(QLatin1String("--help")))) {
        parsed.output = row ? CommandTable::help(*row) : CommandTable::programHelp();
        return parsed;
    }
    if (!understood) {
        parsed.error = usageError(parserError(parser), row ? name : QString());
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.output
            = QStringLiteral("tarsvind-cli %1\n").arg(QCoreApplication::applicationVersion());
        return parsed;
    }

    if (positional.isEmpty()) {
        parsed.error
            = usageError(QCoreApplication::translate("CommandLine", "Не указана команда."));
        return parsed;
    }
    positional.takeFirst();
    if (!row) {
        parsed.error = usageError(
            QCoreApplication::translate("CommandLine", "Неизвестная команда: %1").arg(name));
        return parsed;
    }
    CliRequest request;
    request.command = name;
    const auto refuse = [&parsed, &name](const QString& text) {
        parsed.error = usageError(text, name);
        return parsed;
    };
    const QString misplaced = misplacedOption(parser, *row);
    if (!misplaced.isEmpty())
        return refuse(
            QCoreApplication::translate("CommandLine", "Параметр --%1 не относится к команде %2.")
                .arg(misplaced, name));

    request.latest = parser.isSet("latest");
    request.allowOlder = parser.isSet("allow-older") || parser.isSet("force");
    request.force = parser.isSet("force");
    request.resume = parser.isSet("resume");
    request.module = parser.isSet("module");
    // The command's own words (its file, its action) are its row's to read; any left over is
    // one too many.
    if (row->words) {
        const QString wrong = row->words(positional, parser, request);
        if (!wrong.isEmpty())
            return refuse(wrong);
    }
    request.record = parser.isSet("record");
    if (!positional.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine", "Лишний аргумент: %1")
                          .arg(positional.last()));
    const QString libraryChoice
        = LibraryFirmware::choiceProblem(request, parser.isSet("each") || parser.isSet("all"));
    if (!libraryChoice.isEmpty())
        return refuse(libraryChoice);

    request.json = parser.isSet("json");
    request.quiet = parser.isSet("quiet");
    request.progress = parser.isSet("progress");
    request.yes = parser.isSet("yes");
    request.each = parser.isSet("each");
    request.all = parser.isSet("all");
    request.path = parser.value("path");
    request.serial = parser.value("serial").trimmed();
    if (parser.isSet("serial") && request.serial.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine", "Пустой серийный номер."));
    if (parser.isSet("path") && parser.isSet("serial"))
        return refuse(QCoreApplication::translate(
            "CommandLine", "Укажите модуль путём или серийным номером, не тем и другим."));
    if (parser.isSet("quiet") && parser.isSet("progress"))
        return refuse(QCoreApplication::translate(
            "CommandLine", "--quiet и --progress противоречат друг другу."));
    if (parser.isSet("wait")) {
        const QString value = parser.value("wait");
        bool ok = false;
        const int seconds = value.toInt(&ok);
        if (value == QLatin1String("forever"))
            request.waitSeconds = ModuleBus::Forever;
        else if (!ok || seconds < 0)
            return refuse(QCoreApplication::translate("CommandLine", "--wait ждёт число секунд: %1")
                              .arg(value));
        else
            request.waitSeconds = seconds;
    }
    if (request.each && request.all)
        return refuse(QCoreApplication::translate("CommandLine",
            "--each прошивает модули по очереди, --all — все сразу: выберите одно."));

    if (parser.isSet("last")) {
        bool ok = false;
        const int last = parser.value("last").toInt(&ok);
        if (!ok || last < 1)
            return refuse(QCoreApplication::translate(
                "CommandLine", "--last ждёт число записей больше нуля: %1")
                              .arg(parser.value("last")));
        request.last = last;
    }
    if (parser.isSet("since")) {
        request.since = CommandWords::sinceDate(parser.value("since"));
        if (!request.since.isValid())
            return refuse(QCoreApplication::translate(
                "CommandLine", "--since ждёт дату: ГГГГ-ММ-ДД или ГГГГ-ММ-ДД ЧЧ:ММ[:СС]: %1")
                              .arg(parser.value("since")));
    }

    if (parser.isSet("car") && parser.isSet("car-name"))
        return refuse(QCoreApplication::translate(
            "CommandLine", "Укажите автомобиль номером или названием, не тем и другим."));
    if (parser.isSet("car")) {
        bool ok = false;
        const uint number = parser.value("car").toUInt(&ok);
        if (!ok || number > 9999)
            return refuse(QCoreApplication::translate(
                "CommandLine", "Номер автомобиля — число от 0 до 9999: %1")
                              .arg(parser.value("car")));
        request.carNumber = quint16(number);
    }
    request.carName = parser.value("car-name");
    if (parser.isSet("car-name") && request.carName.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine", "Пустое название автомобиля."));
    for (const auto& [option, target] :
        { std::pair { "on", &request.switchOn }, std::pair { "off", &request.switchOff } }) {
        for (const QString& value : parser.values(QString::fromLatin1(option))) {
            const std::optional<int> number = SettingNames::number(value);
            if (!number)
                return refuse(QCoreApplication::translate("CommandLine",
                    "Настройка — номер от 1 до 14 или её название (список: tarsvind-cli "
                    "settings): --%1 %2")
                                  .arg(QString::fromLatin1(option), value));
            if (!target->contains(*number))
                target->append(*number);
        }
    }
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
    // The command's own rules for what goes together, once every option is read; an empty or
    // misplaced --preset is told after them.
    if (row->check) {
        const QString wrong = row->check(parser, request);
        if (!wrong.isEmpty())
            return refuse(wrong);
    }
    if (parser.isSet("preset") && (request.preset.isEmpty() || request.changesNamed()))
        return refuse(QCoreApplication::translate("CommandLine",
            "--preset ждёт название или файл шаблона, без --car, --car-name, --on и --off."));
    parsed.request = request;
    return parsed;
}
