#include "commandline.h"

#include "firmwarecommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace {

struct CommandName {
    const char* name;
    CliRequest::Command command;
};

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
    { "check", CliRequest::Command::Check },
    { "firmware", CliRequest::Command::Firmware },
};

constexpr int settingsCount = 14;

QString usageError(const QString& text)
{
    return text + QLatin1Char('\n')
        + QCoreApplication::translate("CommandLine", "Справка: tarsvind-cli --help");
}

std::optional<int> settingNumber(const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > settingsCount)
        return std::nullopt;
    return number;
}

// Options that only some commands take: given to another command they are a mistake the user
// should hear about, not something silently ignored.
QString misplacedOption(const QCommandLineParser& parser, CliRequest::Command command)
{
    using Command = CliRequest::Command;
    const struct {
        const char* option;
        bool allowed;
    } rules[] = {
        { "car", command == Command::Set },
        { "car-name", command == Command::Set },
        { "on", command == Command::Set },
        { "off", command == Command::Set },
        { "yes", command == Command::Flash || command == Command::Restore },
        { "each", command == Command::Flash },
        { "latest", command == Command::Flash },
        { "resume", command == Command::Flash },
        { "module", command == Command::Firmware },
        { "path", FirmwareCommands::takesModule(command, parser.isSet("module")) },
        { "wait", FirmwareCommands::takesModule(command, parser.isSet("module")) },
    };
    for (const auto& rule : rules) {
        if (!rule.allowed && parser.isSet(QString::fromLatin1(rule.option)))
            return QString::fromLatin1(rule.option);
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
    const QRegularExpression form(QLatin1Char('^')
        + QRegularExpression::escape(pattern.left(at)) + QStringLiteral("(.*)")
        + QRegularExpression::escape(pattern.mid(at + 2)) + QLatin1Char('$'));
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

} // namespace

QStringList CommandLine::commandNames()
{
    QStringList names;
    for (const CommandName& entry : commands)
        names << QString::fromLatin1(entry.name);
    return names;
}

// QCommandLineParser has no option with an optional value: a bare --wait becomes --wait=0,
// "as long as it takes", so the word after it is never taken for the number of seconds.
QStringList CommandLine::expandWait(const QStringList& arguments)
{
    QStringList expanded;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            optionsEnded = true;
        expanded << (!optionsEnded && argument == QLatin1String("--wait")
                ? QStringLiteral("--wait=0")
                : argument);
    }
    return expanded;
}

CommandLine::Parsed CommandLine::parse(const QStringList& arguments)
{
    Parsed parsed;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({ "h", "help" }, QString());
    const QCommandLineOption version("version", QString());
    parser.addOptions({ help, version, { "json", QString() }, { "wait", QString(), "SECONDS" },
        { "path", QString(), "PATH" }, { "yes", QString() }, { "each", QString() },
        { "car", QString(), "NUMBER" }, { "car-name", QString(), "NAME" }, { "on", QString(), "N" },
        { "off", QString(), "N" }, { "latest", QString() }, { "resume", QString() },
        { "module", QString() } });

    if (!parser.parse(expandWait(arguments))) {
        parsed.error = usageError(parserError(parser));
        return parsed;
    }
    if (parser.isSet(help)) {
        parsed.output = helpText();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.output
            = QStringLiteral("tarsvind-cli %1\n").arg(QCoreApplication::applicationVersion());
        return parsed;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        parsed.error
            = usageError(QCoreApplication::translate("CommandLine", "Не указана команда."));
        return parsed;
    }
    const QString name = positional.takeFirst();
    CliRequest request;
    bool known = false;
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
    const QString misplaced = misplacedOption(parser, request.command);
    if (!misplaced.isEmpty()) {
        parsed.error = usageError(
            QCoreApplication::translate("CommandLine", "Параметр --%1 не относится к команде %2.")
                .arg(misplaced, name));
        return parsed;
    }

    using Command = CliRequest::Command;
    request.latest = parser.isSet("latest");
    request.resume = parser.isSet("resume");
    request.module = parser.isSet("module");
    const bool takesFile = request.command == Command::Backup || request.command == Command::Restore
        || request.command == Command::Flash || request.command == Command::Check;
    const bool needsFile = request.command == Command::Restore
        || (request.command == Command::Flash && !request.latest && !request.resume)
        || request.command == Command::Check;
    if (positional.size() > (takesFile ? 1 : 0)) {
        parsed.error = usageError(QCoreApplication::translate("CommandLine", "Лишний аргумент: %1")
                                      .arg(positional.last()));
        return parsed;
    }
    if (needsFile && positional.isEmpty()) {
        parsed.error = usageError(
            QCoreApplication::translate("CommandLine", "Команде %1 нужен файл.").arg(name));
        return parsed;
    }
    if (!positional.isEmpty())
        request.file = positional.first();
    const QString libraryChoice = FirmwareCommands::choiceProblem(request, parser.isSet("each"));
    if (!libraryChoice.isEmpty()) {
        parsed.error = usageError(libraryChoice);
        return parsed;
    }

    request.json = parser.isSet("json");
    request.yes = parser.isSet("yes");
    request.each = parser.isSet("each");
    request.path = parser.value("path");
    if (parser.isSet("wait")) {
        bool ok = false;
        const int seconds = parser.value("wait").toInt(&ok);
        if (!ok || seconds < 0) {
            parsed.error = usageError(
                QCoreApplication::translate("CommandLine", "--wait ждёт число секунд: %1")
                    .arg(parser.value("wait")));
            return parsed;
        }
        request.waitSeconds = seconds;
    }
    if (request.each && request.path.size() > 0) {
        parsed.error = usageError(QCoreApplication::translate(
            "CommandLine", "--each прошивает каждый модуль: без --path."));
        return parsed;
    }

    if (parser.isSet("car") && parser.isSet("car-name")) {
        parsed.error = usageError(QCoreApplication::translate(
            "CommandLine", "Укажите автомобиль номером или названием, не тем и другим."));
        return parsed;
    }
    if (parser.isSet("car")) {
        bool ok = false;
        const uint number = parser.value("car").toUInt(&ok);
        if (!ok || number > 9999) {
            parsed.error = usageError(QCoreApplication::translate(
                "CommandLine", "Номер автомобиля — число от 0 до 9999: %1")
                                          .arg(parser.value("car")));
            return parsed;
        }
        request.carNumber = quint16(number);
    }
    request.carName = parser.value("car-name");
    if (parser.isSet("car-name") && request.carName.isEmpty()) {
        parsed.error
            = usageError(QCoreApplication::translate("CommandLine", "Пустое название автомобиля."));
        return parsed;
    }
    for (const auto& [option, target] :
        { std::pair { "on", &request.switchOn }, std::pair { "off", &request.switchOff } }) {
        for (const QString& value : parser.values(QString::fromLatin1(option))) {
            const std::optional<int> number = settingNumber(value);
            if (!number) {
                parsed.error = usageError(QCoreApplication::translate(
                    "CommandLine", "Номер настройки — от 1 до 14: --%1 %2")
                                              .arg(QString::fromLatin1(option), value));
                return parsed;
            }
            target->append(*number);
        }
    }
    for (int number : std::as_const(request.switchOn)) {
        if (request.switchOff.contains(number)) {
            parsed.error = usageError(QCoreApplication::translate(
                "CommandLine", "Настройка %1 не может быть и включена, и выключена.")
                                          .arg(number));
            return parsed;
        }
    }
    if (request.command == Command::Set && !request.carNumber && request.carName.isEmpty()
        && request.switchOn.isEmpty() && request.switchOff.isEmpty()) {
        parsed.error = usageError(QCoreApplication::translate("CommandLine",
            "Команде set нужно что-то изменить: --car, --car-name, --on или --off."));
        return parsed;
    }
    parsed.request = request;
    return parsed;
}

QString CommandLine::helpText()
{
    return QCoreApplication::translate("CommandLine",
        "Использование: tarsvind-cli [параметры] КОМАНДА [аргументы]\n"
        "\n"
        "Программатор Tarsvind CAN Телематика без окна: модуль по USB (HID 0483:0001).\n"
        "\n"
        "Команды:\n"
        "  list                      модули на шине (путь к устройству)\n"
        "  info                      версия прошивки, серийный номер, идентификатор, объём\n"
        "                            внешней флеш-памяти, чтение настроек, функциональность\n"
        "  cars                      база автомобилей: номер, название, функции статуса и "
        "управления\n"
        "  settings                  выбранный автомобиль и 14 настроек\n"
        "  set [--car НОМЕР | --car-name НАЗВАНИЕ] [--on N]... [--off N]...\n"
        "                            изменить автомобиль и настройки (N от 1 до 14): резервная\n"
        "                            копия, запись, проверка чтением\n"
        "  backup [ФАЙЛ]             резервная копия настроек (в папку данных или в ФАЙЛ)\n"
        "  restore ФАЙЛ [--yes]      восстановить настройки из резервной копии (--yes: копию\n"
        "                            модуля с другим серийным номером тоже)\n"
        "  flash ФАЙЛ [--yes] [--each]\n"
        "                            записать прошивку: проверка CRC-32 и идентификатора,\n"
        "                            резервная копия настроек, запись; без --yes спрашивает\n"
        "                            на терминале; --each прошивает каждый подключённый модуль\n"
        "                            по очереди, пока не прервут (Ctrl+C)\n"
        "  flash --latest | --resume [--yes]\n"
        "                            записать новейший файл библиотеки прошивок для модуля или\n"
        "                            снова файл прерванной записи прошивки\n"
        "  check ФАЙЛ                проверить файл прошивки без модуля: идентификатор, версия,\n"
        "                            разделы, CRC-32, база автомобилей\n"
        "  firmware [--module]       библиотека прошивок, новейшие сначала (--module: для\n"
        "                            подключённого модуля)\n"
        "  history                   журнал операций\n"
        "\n"
        "Параметры:\n"
        "  --json                    результат одним документом JSON на stdout\n"
        "  --wait[=СЕКУНДЫ]          ждать подключения модуля (без числа — сколько потребуется)\n"
        "  --path ПУТЬ               модуль, когда подключено несколько (см. list)\n"
        "  -h, --help                эта справка\n"
        "  --version                 версия программы\n"
        "  --lang ru|en              язык сообщений (без него — TARSVIND_LANG, затем язык\n"
        "                            системы)\n"
        "\n"
        "Коды завершения:\n"
        "  0 выполнено; 2 ошибка в аргументах; 3 нет модуля, несколько модулей без --path или\n"
        "  модуль занят другой программой; 4 файл отклонён (CRC-32, идентификатор, не читается,\n"
        "  повреждён); 5 ошибка модуля; 6 записанное не совпало при проверке.\n"
        "\n"
        "Сообщения выводятся в stderr, результаты — в stdout. Подробнее: man tarsvind-cli\n");
}
