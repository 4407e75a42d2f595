#include "commandline.h"

#include "firmwarecommands.h"
#include "modulebus.h"
#include "presetcommands.h"
#include "settingnames.h"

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
    { "preset", CliRequest::Command::Preset },
    { "report", CliRequest::Command::Report },
    { "check", CliRequest::Command::Check },
    { "firmware", CliRequest::Command::Firmware },
    { "record", CliRequest::Command::Record },
};

QString usageError(const QString& text, const QString& command = QString())
{
    return text + QLatin1Char('\n')
        + QCoreApplication::translate("CommandLine", "Справка: tarsvind-cli %1--help")
              .arg(command.isEmpty() ? QString() : command + QLatin1Char(' '));
}

// Options that only some commands take: given to another command they are a mistake the user
// should hear about, not something silently ignored.
QString misplacedOption(const QCommandLineParser& parser, CliRequest::Command command)
{
    using Command = CliRequest::Command;
    const bool onModule = FirmwareCommands::takesModule(command, parser.isSet("module"));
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
                || command == Command::Report },
        { "each", command == Command::Flash },
        { "all", command == Command::Flash || command == Command::History },
        { "path", onModule },
        { "wait", onModule },
        { "progress", onModule },
        { "last", command == Command::History },
        { "since", command == Command::History },
        { "preset", command == Command::Set || command == Command::Flash },
        { "replace", command == Command::Preset },
        { "output", command == Command::Report },
        { "technician", command == Command::Report },
        { "workshop", command == Command::Report },
        { "vehicle", command == Command::Report },
        { "notes", command == Command::Report },
        { "latest", command == Command::Flash },
        { "allow-older", command == Command::Flash },
        { "force",
            command == Command::Flash || command == Command::Backup || command == Command::Preset
                || command == Command::Report },
        { "resume", command == Command::Flash },
        { "module", command == Command::Firmware },
        { "record", command == Command::History || command == Command::Report },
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
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            optionsEnded = true;
        expanded << (!optionsEnded && argument == QLatin1String("--wait")
                ? QStringLiteral("--wait=forever")
                : argument);
    }
    return expanded;
}

QDateTime CommandLine::sinceDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    if (day.isValid() && trimmed.size() == 10)
        return QDateTime(day, QTime(0, 0), Qt::LocalTime);
    QString iso = trimmed;
    if (iso.size() > 10 && iso[10] == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(iso, Qt::ISODate);
    return time;
}

CommandLine::Parsed CommandLine::parse(const QStringList& arguments)
{
    Parsed parsed;
    parsed.json = asksForJson(arguments);
    QCommandLineParser parser;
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

    const bool understood = parser.parse(expandWait(arguments));
    QStringList positional = parser.positionalArguments();
    const QString name = positional.isEmpty() ? QString() : positional.first();
    const bool named = commandNames().contains(name);
    // `flash --help` is the command's own help, whatever else is on the line.
    if (parser.isSet(help) || (!understood && arguments.contains(QLatin1String("--help")))) {
        parsed.output = named ? commandHelp(name) : helpText();
        return parsed;
    }
    if (!understood) {
        parsed.error = usageError(parserError(parser), named ? name : QString());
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
    const auto refuse = [&parsed, &name](const QString& text) {
        parsed.error = usageError(text, name);
        return parsed;
    };
    const QString misplaced = misplacedOption(parser, request.command);
    if (!misplaced.isEmpty())
        return refuse(
            QCoreApplication::translate("CommandLine", "Параметр --%1 не относится к команде %2.")
                .arg(misplaced, name));

    using Command = CliRequest::Command;
    request.latest = parser.isSet("latest");
    request.allowOlder = parser.isSet("allow-older") || parser.isSet("force");
    request.force = parser.isSet("force");
    request.resume = parser.isSet("resume");
    request.module = parser.isSet("module");
    if (request.command == Command::Preset) {
        const QString wrong = PresetCommands::parseWords(positional, request);
        if (!wrong.isEmpty())
            return refuse(wrong);
        positional.clear();
    }
    if (request.command == Command::Record) {
        const QString action = positional.isEmpty() ? QString() : positional.takeFirst();
        if (action != QLatin1String("status") && action != QLatin1String("sync"))
            return refuse(QCoreApplication::translate(
                "CommandLine", "Команде record нужно действие: status или sync."));
        request.recordAction = action;
    }
    request.record = parser.isSet("record");
    const bool takesFile = request.command == Command::Backup || request.command == Command::Restore
        || request.command == Command::Flash || request.command == Command::Check;
    const bool needsFile = request.command == Command::Restore
        || (request.command == Command::Flash && !request.latest && !request.resume)
        || request.command == Command::Check;
    if (positional.size() > (takesFile ? 1 : 0))
        return refuse(QCoreApplication::translate("CommandLine", "Лишний аргумент: %1")
                          .arg(positional.last()));
    if (needsFile && positional.isEmpty())
        return refuse(
            QCoreApplication::translate("CommandLine", "Команде %1 нужен файл.").arg(name));
    if (!positional.isEmpty())
        request.file = positional.first();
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
    if (request.command == Command::Flash && (request.each || request.all)
        && (!request.path.isEmpty() || !request.serial.isEmpty()))
        return refuse(QCoreApplication::translate(
            "CommandLine", "--%1 прошивает каждый модуль: без --path и --serial.")
                          .arg(request.each ? QStringLiteral("each") : QStringLiteral("all")));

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
        request.since = sinceDate(parser.value("since"));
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
    const bool changesNamed = request.carNumber || !request.carName.isEmpty()
        || !request.switchOn.isEmpty() || !request.switchOff.isEmpty();
    if (parser.isSet("preset") && (request.preset.isEmpty() || changesNamed))
        return refuse(QCoreApplication::translate("CommandLine",
            "--preset ждёт название или файл шаблона, без --car, --car-name, --on и --off."));
    // Said before any module is looked for: the command line links none of the screens' PDF.
    if (request.output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return refuse(QCoreApplication::translate("CommandLine",
            "Командная строка пишет отчёт только в HTML; PDF сохраняет и печатает программатор. "
            "Укажите файл .html."));
    if (request.command == Command::Report && request.record && request.serial.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine",
            "report --record составляет отчёт по серийному номеру: --serial НОМЕР."));
    if (request.command == Command::Set && !changesNamed && request.preset.isEmpty())
        return refuse(QCoreApplication::translate("CommandLine",
            "Команде set нужно что-то изменить: --car, --car-name, --on, --off или --preset."));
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
        "  list                      модули на шине: путь к устройству и серийный номер\n"
        "  info                      версия прошивки, серийный номер, идентификатор, объём\n"
        "                            внешней флеш-памяти, чтение настроек, функциональность\n"
        "  cars                      база автомобилей: номер, название, функции статуса и "
        "управления\n"
        "  settings                  выбранный автомобиль и 14 настроек\n"
        "  set [--car НОМЕР | --car-name НАЗВАНИЕ] [--on N]... [--off N]... [--yes]\n"
        "                            изменить автомобиль и настройки (N — номер от 1 до 14 или\n"
        "                            название): резервная копия, запись, проверка чтением;\n"
        "                            стёртую или повреждённую страницу пишет заново\n"
        "  backup [ФАЙЛ] [--yes | --force]\n"
        "                            резервная копия настроек (в папку данных или в ФАЙЛ)\n"
        "  restore ФАЙЛ [--yes]      восстановить настройки из резервной копии\n"
        "  flash ФАЙЛ [--yes] [--each | --all]\n"
        "                            записать прошивку: проверка CRC-32 и идентификатора,\n"
        "                            резервная копия настроек, запись; --each — каждый\n"
        "                            подключаемый модуль по очереди, --all — все модули сразу\n"
        "  flash --latest | --resume [--yes]\n"
        "                            записать новейший файл библиотеки прошивок для модуля или\n"
        "                            снова файл прерванной записи прошивки\n"
        "  check ФАЙЛ                проверить файл прошивки без модуля: идентификатор, версия,\n"
        "                            разделы, CRC-32, база автомобилей\n"
        "  firmware [--module]       библиотека прошивок, новейшие сначала (--module: для\n"
        "                            подключённого модуля)\n"
        "  set --preset ШАБЛОН       автомобиль и настройки из шаблона (название или файл)\n"
        "  flash ФАЙЛ --preset ШАБЛОН [--each | --all]\n"
        "                            после записи прошивки настроить модуль по шаблону\n"
        "  history [--all] [--serial НОМЕР] [--last N] [--since ДАТА]\n"
        "                            журнал всех машин, что делят папку данных: записи в\n"
        "                            модули и отказы (--all — и чтения)\n"
        "  history --record [--serial НОМЕР] ...\n"
        "                            то же из базы данных журнала всех станций (PostgreSQL)\n"
        "  record status | sync      база данных журнала: подключение, строки, ждущие\n"
        "                            отправки, последняя отправка; sync — отправить сейчас\n"
        "  preset list | save НАЗВАНИЕ | rename НАЗВАНИЕ НОВОЕ | delete НАЗВАНИЕ |\n"
        "         export НАЗВАНИЕ ФАЙЛ [--yes | --force] | import ФАЙЛ [--replace]\n"
        "                            шаблоны настроек в папке данных\n"
        "  report [--output ФАЙЛ [--yes | --force]] [--serial НОМЕР] [--technician ИМЯ]\n"
        "         [--workshop НАЗВАНИЕ] [--vehicle ТЕКСТ] [--notes ТЕКСТ]\n"
        "                            отчёт об установке для клиента (HTML): с модуля или,\n"
        "                            с --serial, из журнала (с --record — из базы данных)\n"
        "\n"
        "Параметры:\n"
        "  --json                    результат одним документом JSON на stdout; ошибка —\n"
        "                            {\"error\": {\"exit\", \"kind\", \"message\"}}\n"
        "  -q, --quiet               в stderr только ошибки: без хода работы и пояснений\n"
        "  --progress                ход работы в stderr и без терминала: строка на 10 %\n"
        "  --wait[=СЕКУНДЫ]          ждать подключения модуля (без числа — сколько потребуется,\n"
        "                            0 — не ждать), сказав «Ожидание модуля…»; с flash --all\n"
        "                            ждёт, пока 2 секунды не будет новых модулей, и берёт все\n"
        "  --serial НОМЕР            модуль с этим серийным номером (см. list)\n"
        "  --path ПУТЬ               модуль по пути к устройству (см. list)\n"
        "  -y, --yes                 подтвердить заранее (запись без вопроса на терминале);\n"
        "                            backup, preset export и report --output: и замену файла\n"
        "  --force                   то же для замены файла (backup, preset export, report)\n"
        "  -h, --help                эта справка; КОМАНДА --help — справка по команде\n"
        "  --version                 версия программы\n"
        "  --lang ru|en              язык сообщений (без него — TARSVIND_LANG, затем язык\n"
        "                            системы)\n"
        "\n"
        "Коды завершения:\n"
        "  0 выполнено; 2 ошибка в аргументах, вопрос без ответа или ответ «нет»; 3 нет модуля,\n"
        "  несколько модулей без --serial или --path, модуль занят другой программой; 4 файл\n"
        "  отклонён (CRC-32, идентификатор, не читается, повреждён, папки нет); 5 ошибка модуля\n"
        "  или резервная копия не сохранена; 6 записанное не совпало при проверке; 7 прошивка\n"
        "  записана, шаблон (--preset) не применён; 8 база данных журнала недоступна;\n"
        "  129, 130, 143 — остановлено сигналом\n"
        "  (SIGHUP, Ctrl+C, SIGTERM).\n"
        "\n"
        "Сообщения выводятся в stderr, результаты — в stdout. Подробнее: man tarsvind-cli\n");
}

QString CommandLine::commandHelp(const QString& command)
{
    if (command == QLatin1String("list"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli list [--serial НОМЕР] [--json]\n"
            "\n"
            "Модули на шине: путь к устройству и серийный номер USB, по строке на модуль.\n"
            "Без модуля — «Модуль не подключен.» в stderr и код 3.\n"
            "\n"
            "  --serial НОМЕР   только модуль с этим серийным номером\n"
            "  --json           {\"modules\": [{\"path\", \"usbSerial\"}]}\n");
    if (command == QLatin1String("info"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli info [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] "
            "[--json]\n"
            "\n"
            "Версия прошивки, серийный номер, идентификатор, объём внешней флеш-памяти, читаются\n"
            "ли настройки и какие функции программатора доступны (прошивка, база автомобилей,\n"
            "настройки).\n"
            "\n"
            "  --json   path, version, serial, identifier, flashSize, settingsReadable,\n"
            "           functionality {firmware, database, settings}\n");
    if (command == QLatin1String("cars"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli cars [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] "
            "[--json]\n"
            "\n"
            "База автомобилей модуля: номер, название, функции статуса и управления каждого\n"
            "автомобиля, названные как столбцы таблицы программатора.\n"
            "\n"
            "  --json   cars: [{number, name, status: [{code, name, comment}], control: [...]}]\n");
    if (command == QLatin1String("settings"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli settings [--serial НОМЕР | --path ПУТЬ] "
            "[--wait[=СЕКУНДЫ]] [--json]\n"
            "\n"
            "Выбранный автомобиль (номер и название) и 14 настроек: номер, включена ли,\n"
            "доступна ли для этого автомобиля. Стёртую или повреждённую страницу не показывает:\n"
            "её пишет заново set --car.\n"
            "\n"
            "  --json   car {number, name}, settings: [{index, name, on, offered}]\n");
    if (command == QLatin1String("set"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli set [--car НОМЕР | --car-name НАЗВАНИЕ] [--on N]... "
            "[--off N]...\n"
            "                        [--yes] [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] "
            "[--json]\n"
            "       tarsvind-cli set --preset ШАБЛОН [--serial НОМЕР | --path ПУТЬ] [--json]\n"
            "\n"
            "Меняет автомобиль и настройки. N — номер настройки от 1 до 14 или её название\n"
            "на русском или английском (\"Двери\", doors). Сначала резервная копия страницы,\n"
            "затем запись и проверка чтением. Настройка, недоступная автомобилю, остаётся,\n"
            "как в модуле, и называется; модуль, который уже настроен так, не записывается.\n"
            "\n"
            "Стёртую или повреждённую страницу set пишет заново, как панель настроек\n"
            "программатора: автомобиль (--car или --car-name) обязателен, остальные настройки —\n"
            "по умолчанию. Резервной копии у такой страницы нет: set спрашивает на терминале,\n"
            "--yes отвечает «да».\n"
            "\n"
            "С --preset автомобиль и настройки берутся из шаблона (название или файл, см.\n"
            "preset): автомобиля, которого нет в базе модуля, шаблон не ставит; настройки,\n"
            "недоступные автомобилю, оставляет, как они в модуле, и называет их.\n"
            "\n"
            "  --json   как settings, и backup, noBackup; с --preset — preset, presetWritten,\n"
            "           leftOut\n");
    if (command == QLatin1String("backup"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli backup [ФАЙЛ] [--yes | --force] [--serial НОМЕР | --path "
            "ПУТЬ]\n"
            "                          [--wait[=СЕКУНДЫ]] [--json]\n"
            "\n"
            "Резервная копия страницы настроек: в папку данных программатора или в ФАЙЛ.\n"
            "Существующий ФАЙЛ заменяется только после вопроса на терминале или с --yes (или\n"
            "--force); без терминала он остаётся как был. Папка ФАЙЛА должна существовать.\n"
            "\n"
            "  --json   backup, identifier, serial\n");
    if (command == QLatin1String("restore"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli restore ФАЙЛ [--yes] [--serial НОМЕР | --path ПУТЬ] "
            "[--wait[=СЕКУНДЫ]] [--json]\n"
            "\n"
            "Восстанавливает автомобиль и настройки из резервной копии с проверками\n"
            "программатора: копия другого устройства отклоняется, копия модуля с другим\n"
            "серийным номером записывается только после вопроса на терминале или с --yes.\n"
            "Файл проверяется до ожидания модуля.\n"
            "\n"
            "  --json   как settings, и backup, noBackup\n");
    if (command == QLatin1String("flash"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli flash ФАЙЛ [--yes] [--serial НОМЕР | --path ПУТЬ] "
            "[--wait[=СЕКУНДЫ]] [--json]\n"
            "       tarsvind-cli flash ФАЙЛ --all [--yes] [--wait[=СЕКУНДЫ]] [--json]\n"
            "       tarsvind-cli flash ФАЙЛ --each [--yes] [--json]\n"
            "       tarsvind-cli flash ФАЙЛ [--all | --each] --preset ШАБЛОН ...\n"
            "       tarsvind-cli flash --latest | --resume [--yes] [--serial НОМЕР | --path ПУТЬ]\n"
            "\n"
            "Записывает прошивку: проверка файла (CRC-32, идентификатор устройства), резервная\n"
            "копия настроек, запись, затем версия, которую сообщает модуль, сверяется с версией\n"
            "файла (другая — код 6). Файл проверяется до ожидания модуля. Без --yes спрашивает\n"
            "на терминале; файл без базы автомобилей — с предупреждением, что база модуля\n"
            "будет стёрта.\n"
            "\n"
            "  --latest новейший файл библиотеки прошивок для модуля, только если он новее\n"
            "           прошивки модуля\n"
            "  --resume снова файл прерванной записи прошивки в этот модуль\n"
            "  --allow-older\n"
            "           записать и прошивку старше той, на которой работает модуль (без него\n"
            "           такой файл не записывается: код 4)\n"
            "  --force  записать и ту же версию, на которой модуль уже работает (и более\n"
            "           старую)\n"
            "\n"
            "  --all    все модули на шине одновременно, каждый в своём потоке: строка хода на\n"
            "           модуль, в конце итог (записаны, ошибки и почему); код 0, только если\n"
            "           записаны все. С --wait пишет «Ожидание модулей…», называет каждый\n"
            "           подключённый и начинает запись, когда 2 секунды не было новых модулей:\n"
            "           берёт все\n"
            "  --each   каждый подключаемый модуль по очереди, пока не нажмут Ctrl+C; модуль с\n"
            "           ошибкой прошивается снова, когда его подключат снова; в конце итог\n"
            "  --preset ШАБЛОН\n"
            "           после прошивки настроить модуль по шаблону (название или файл), с его\n"
            "           резервной копией и проверкой; шаблон проверяется до первой записи\n"
            "  --json   serial, identifier, versionBefore, versionAfter, fileVersion,\n"
            "           versionMatches, file, backup, noBackup,\n"
            "           settingsChanged (с --preset — preset, presetWritten, leftOut); с --all —\n"
            "           modules, written, failed; с --each — строка JSON на модуль и итог\n");
    if (command == QLatin1String("check"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli check ФАЙЛ [--json]\n"
            "\n"
            "Проверяет файл прошивки без модуля: идентификатор устройства, версия, разделы\n"
            "(область и число записей), CRC-32 и есть ли в нём база автомобилей (раздел\n"
            "области 2). Повреждённый или нечитаемый файл — код 4.\n"
            "\n"
            "  --json   identifier, version, crcValid, sections [{area, records}], carDatabase\n");
    if (command == QLatin1String("firmware"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli firmware [--module [--serial НОМЕР | --path ПУТЬ]] "
            "[--json]\n"
            "\n"
            "Библиотека прошивок: файлы, которые программатор или командная строка записывали\n"
            "или проверяли (папка данных firmware/), и папка firmware/ рабочей папки; новейшие\n"
            "сначала.\n"
            "\n"
            "  --module   только файлы для подключённого модуля\n"
            "  --json     folders, files [{file, identifier, version, sections, carDatabase, "
            "size,\n"
            "             crc, sha256, newerThanModule (с --module)}]\n");
    if (command == QLatin1String("preset"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli preset list [--json]\n"
            "       tarsvind-cli preset save НАЗВАНИЕ [--replace] [--serial НОМЕР | --path ПУТЬ]\n"
            "       tarsvind-cli preset rename НАЗВАНИЕ НОВОЕ\n"
            "       tarsvind-cli preset delete НАЗВАНИЕ\n"
            "       tarsvind-cli preset export НАЗВАНИЕ ФАЙЛ [--yes | --force]\n"
            "       tarsvind-cli preset import ФАЙЛ [--replace]\n"
            "\n"
            "Шаблоны — автомобиль и 14 настроек под названием, в папке данных (presets/).\n"
            "save берёт их с подключённого модуля; export и import передают шаблон коллеге\n"
            "файлом. Применяют шаблон set --preset и flash --preset.\n"
            "\n"
            "  --replace   заменить шаблон с тем же названием\n"
            "  --yes, --force\n"
            "              export: заменить существующий ФАЙЛ (без них — вопрос на терминале,\n"
            "              без терминала — отказ); папка ФАЙЛА должна существовать\n"
            "  --json      list: folder, presets [{name, car, settings, file}]; другие — file\n");
    if (command == QLatin1String("report"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli report [--output ФАЙЛ [--yes | --force]]\n"
            "                          [--path ПУТЬ | --serial НОМЕР]\n"
            "                          [--technician ИМЯ] [--workshop НАЗВАНИЕ] [--vehicle ТЕКСТ]\n"
            "                          [--notes ТЕКСТ] [--record] [--json]\n"
            "\n"
            "Отчёт об установке для клиента в HTML: модуль, серийный номер, версия прошивки,\n"
            "автомобиль, 14 настроек и что изменилось с резервной копии перед работой, дата,\n"
            "версия программы и поля мастера. Без --serial — с подключённого модуля; с\n"
            "--serial — из журнала, модуль не нужен; с --serial и --record — из базы данных\n"
            "журнала всех станций. PDF сохраняет программатор.\n"
            "\n"
            "  --output ФАЙЛ   записать в файл (без него — в stdout); папка ФАЙЛА должна\n"
            "                  существовать\n"
            "  --yes, --force  заменить существующий ФАЙЛ (без них — вопрос на терминале,\n"
            "                  без терминала — отказ)\n"
            "  --json          file, identifier, serial, firmware, car, changed, backupBefore,\n"
            "                  html (без --output)\n");
    if (command == QLatin1String("history"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli history [--all] [--serial НОМЕР] [--last N] "
            "[--since ДАТА] [--record] [--json]\n"
            "\n"
            "Журнал операций: записи в модули (настройки, восстановление, прошивка), отказы и\n"
            "резервные копии, с файлом прошивки или копией, из которой восстановлено.\n"
            "\n"
            "  --all             и чтения (информация, настройки)\n"
            "  --serial НОМЕР    только этот модуль\n"
            "  --last N          только последние N записей\n"
            "  --since ДАТА      с этого времени: ГГГГ-ММ-ДД или ГГГГ-ММ-ДД ЧЧ:ММ[:СС]\n"
            "  --record          из базы данных журнала всех станций (TARSVIND_RECORD_URL)\n"
            "  --json            journal, entries (ключи строк журнала), skipped; с --record —\n"
            "                    record вместо journal и station у каждой записи\n");
    if (command == QLatin1String("record"))
        return QCoreApplication::translate("CommandLine",
            "Использование: tarsvind-cli record status | sync [--json]\n"
            "\n"
            "База данных журнала (PostgreSQL) для всех станций линии: строка подключения libpq\n"
            "или URI в TARSVIND_RECORD_URL или url в разделе [record] файла\n"
            "~/.config/tarsvind-programmer/programmer.conf; пароль — только в ~/.pgpass.\n"
            "Строки журнала этой машины отправляются в фоне после записи в журнал; то, что не\n"
            "отправлено, уходит при следующем запуске.\n"
            "\n"
            "  status   подключение, строки, ждущие отправки, последняя отправка (код 8 без\n"
            "           подключения)\n"
            "  sync     отправить ждущие строки сейчас и дождаться (код 8, если не удалось)\n"
            "  --json   status: connection, connected, error, rows, station, waiting, sent,\n"
            "           lastSent; sync: sent, waiting\n");
    return QString();
}
