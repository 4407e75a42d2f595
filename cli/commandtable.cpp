/*
 * Keeps the static table of commands and answers every lookup by walking that array in declaration
 * order. Each row pairs a command name with the long options it takes beyond the common ones,
 * written as one string separated by spaces. It also gives whether the module options apply, who
 * sends journal lines to the record, and an optional reader for the words after the name. The rest
 * of the row is an optional check of the whole request, the untranslated help and the function
 * that runs the command. Nothing is cached: each lookup, name list and option list is worked out
 * from the rows again on every call. Help texts are marked with QT_TRANSLATE_NOOP in the context
 * CommandLine and translated in that same context only when shown.
 */
#include "commandtable.h"

#include "commandfunctions.h"
#include "commandwords.h"
#include "flashcommand.h"
#include "reportcommand.h"
#include "setcommand.h"

#include <QCoreApplication>

namespace {

using Module = CommandTable::Module;
using RecordSending = CommandTable::RecordSending;

// The rows, in the order the completion offers the commands. The help texts are translated where
// they are shown: here they are their source texts.
const CommandTable::Row rows[] = {
    { "list", "", Module::No, RecordSending::Background, nullptr, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli list [--serial НОМЕР] [--json]\n"
            "\n"
            "Модули на шине: путь к устройству и серийный номер USB, по строке на модуль.\n"
            "Без модуля — «Модуль не подключен.» в stderr и код 3.\n"
            "\n"
            "  --serial НОМЕР   только модуль с этим серийным номером\n"
            "  --json           {\"modules\": [{\"path\", \"usbSerial\"}]}\n"),
        CommandFunctions::list },
    { "info", "", Module::Yes, RecordSending::Background, nullptr, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli info [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] "
            "[--json]\n"
            "\n"
            "Версия прошивки, серийный номер, идентификатор, объём внешней флеш-памяти, читаются\n"
            "ли настройки и какие функции программатора доступны (прошивка, база автомобилей,\n"
            "настройки).\n"
            "\n"
            "  --json   path, version, serial, identifier, flashSize, settingsReadable,\n"
            "           functionality {firmware, database, settings}\n"),
        CommandFunctions::info },
    { "cars", "", Module::Yes, RecordSending::Background, nullptr, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli cars [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] "
            "[--json]\n"
            "\n"
            "База автомобилей модуля: номер, название, функции статуса и управления каждого\n"
            "автомобиля, названные как столбцы таблицы программатора.\n"
            "\n"
            "  --json   cars: [{number, name, status: [{code, name, comment}], control: [...]}]\n"),
        CommandFunctions::cars },
    { "settings", "", Module::Yes, RecordSending::Background, nullptr, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli settings [--serial НОМЕР | --path ПУТЬ] "
            "[--wait[=СЕКУНДЫ]] [--json]\n"
            "\n"
            "Выбранный автомобиль (номер и название) и 14 настроек: номер, включена ли,\n"
            "доступна ли для этого автомобиля. Стёртую или повреждённую страницу не показывает:\n"
            "её пишет заново set --car.\n"
            "\n"
            "  --json   car {number, name}, settings: [{index, name, on, offered}]\n"),
        CommandFunctions::settings },
    { "set", "car car-name on off yes preset", Module::Yes, RecordSending::Background, nullptr,
        SetCommand::usageProblem,
        QT_TRANSLATE_NOOP("CommandLine",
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
            "           leftOut\n"),
        CommandFunctions::set },
    { "backup", "yes force", Module::Yes, RecordSending::Background, CommandWords::optionalFile,
        nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli backup [ФАЙЛ] [--yes | --force] [--serial НОМЕР | --path "
            "ПУТЬ]\n"
            "                          [--wait[=СЕКУНДЫ]] [--json]\n"
            "\n"
            "Резервная копия страницы настроек: в папку данных программатора или в ФАЙЛ.\n"
            "Существующий ФАЙЛ заменяется только после вопроса на терминале или с --yes (или\n"
            "--force); без терминала он остаётся как был. Папка ФАЙЛА должна существовать.\n"
            "\n"
            "  --json   backup, identifier, serial\n"),
        CommandFunctions::backup },
    { "restore", "yes", Module::Yes, RecordSending::Background, CommandWords::file, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli restore ФАЙЛ [--yes] [--serial НОМЕР | --path ПУТЬ] "
            "[--wait[=СЕКУНДЫ]] [--json]\n"
            "\n"
            "Восстанавливает автомобиль и настройки из резервной копии с проверками\n"
            "программатора: копия другого устройства отклоняется, копия модуля с другим\n"
            "серийным номером записывается только после вопроса на терминале или с --yes.\n"
            "Файл проверяется до ожидания модуля.\n"
            "\n"
            "  --json   как settings, и backup, noBackup\n"),
        CommandFunctions::restore },
    { "flash", "yes each all preset latest allow-older force resume", Module::Yes,
        RecordSending::Background, CommandWords::flashFile, FlashCommand::usageProblem,
        QT_TRANSLATE_NOOP("CommandLine",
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
            "           modules, written, failed; с --each — строка JSON на модуль и итог\n"),
        CommandFunctions::flash },
    { "history", "all last since record", Module::No, RecordSending::Background, nullptr, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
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
            "                    record вместо journal и station у каждой записи\n"),
        CommandFunctions::history },
    { "preset", "yes replace force", Module::Yes, RecordSending::Background, CommandWords::preset,
        nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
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
            "  --json      list: folder, presets [{name, car, settings, file}]; другие — file\n"),
        CommandFunctions::preset },
    { "report", "yes output technician workshop vehicle notes force record", Module::Yes,
        RecordSending::Background, nullptr, ReportCommand::usageProblem,
        QT_TRANSLATE_NOOP("CommandLine",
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
            "                  html (без --output)\n"),
        CommandFunctions::report },
    { "check", "", Module::No, RecordSending::Background, CommandWords::file, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli check ФАЙЛ [--json]\n"
            "\n"
            "Проверяет файл прошивки без модуля: идентификатор устройства, версия, разделы\n"
            "(область и число записей), CRC-32, есть ли в нём база автомобилей (раздел\n"
            "области 2) и кто его подписал (ФАЙЛ.minisig рядом с ним). Повреждённый или\n"
            "нечитаемый файл, а также файл, подпись которого не позволяет его записать, — код 4.\n"
            "\n"
            "  --json   identifier, version, crcValid, sections [{area, records}], carDatabase,\n"
            "           signature {state, signer, keyId, policy, writable}\n"),
        CommandFunctions::check },
    { "firmware", "module", Module::WithModuleOption, RecordSending::Background,
        CommandWords::firmware, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli firmware [--module [--serial НОМЕР | --path ПУТЬ]] "
            "[--json]\n"
            "       tarsvind-cli firmware update [--json]\n"
            "\n"
            "Библиотека прошивок: файлы, которые программатор или командная строка записывали\n"
            "или проверяли (папка данных firmware/), и папка firmware/ рабочей папки; новейшие\n"
            "сначала.\n"
            "\n"
            "  --module   только файлы для подключённого модуля\n"
            "  --json     folders, files [{file, identifier, version, sections, carDatabase, "
            "size,\n"
            "             crc, signature, sha256, origin, newerThanModule (с --module)}]\n"
            "\n"
            "firmware update читает ленту прошивок (feed в разделе [firmware] programmer.conf):\n"
            "подписанный index.json и новые файлы для идентификаторов из журнала и из\n"
            "feed-identifiers; каждый файл проверяется (размер, SHA-256, подпись) до того, как\n"
            "попадёт в библиотеку. Сервер недоступен — код 8; index.json отвергнут или файл не\n"
            "принят — код 4; лента не настроена — код 2.\n"
            "  --json     feed, serial, expires, lastFetched, brought, files [{identifier,\n"
            "             version, url, size, sha256, result, library, notes, kind, message}]\n"),
        CommandFunctions::firmware },
    { "record", "yes output from to station force", Module::Yes, RecordSending::ByCommand,
        CommandWords::record, nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
            "Использование: tarsvind-cli record status | sync [--json]\n"
            "               tarsvind-cli record report --from ВРЕМЯ [--to ВРЕМЯ] [--station "
            "СТАНЦИЯ]\n"
            "                   [--output ФАЙЛ [--yes | --force]] [--json]\n"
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
            "  report   сводка смены за время от --from до --to (по умолчанию — до сих пор;\n"
            "           ГГГГ-ММ-ДД или ГГГГ-ММ-ДД ЧЧ:ММ[:СС]), всех станций или одной\n"
            "           (--station): модули, записи по часам, с первой попытки, отказы с\n"
            "           серийными номерами, прошивки, время записи; с --output — страница HTML\n"
            "           с графиками, которая открывается без сети и печатается на A4, а в файл\n"
            "           .pdf — она же в PDF (печатает Chromium этой машины)\n"
            "  --json   status: connection, connected, error, rows, station, waiting, sent,\n"
            "           lastSent; sync: sent, waiting; report: from, to, station, empty,\n"
            "           modules, writes, failed, stations, firstPass, firstPassOf, hours, yield,\n"
            "           failures, firmware, writeTimes, file\n"),
        CommandFunctions::record },
};

} // namespace

// Returns a pointer to the first element of the static array, which lives as long as the program
// does, so callers may keep row pointers. Together with end() this lets a range-for over the table
// visit the rows in the same order as names() and the completion.
const CommandTable::Row* CommandTable::begin() { return std::begin(rows); }

// One past the last row. It is computed from the array itself, so adding or removing a row needs
// no count kept anywhere.
const CommandTable::Row* CommandTable::end() { return std::end(rows); }

// Linear search over the rows, returning the first row whose name equals the given text exactly.
// With two rows of the same name, the later one could never be found.
const CommandTable::Row* CommandTable::find(const QString& name)
{
    // Iterating by reference matters here: the returned address must point into the static array
    // and not to a loop copy that dies when the loop ends.
    for (const Row& row : rows) {
        // The comparison is case-sensitive and exact, so "List", "list " or an abbreviation such
        // as "inf" match no row. Row names are plain ASCII, so comparing them as Latin-1 gives the
        // same answer as UTF-8 without building a QString for each row.
        if (name == QLatin1String(row.name))
            return &row;
    }
    // Reached for any unknown name, including an empty one, because every row has a non-empty
    // name. Callers must test for null before reading the row.
    return nullptr;
}

// Lists the command names in row order, which is the order completion offers them and the order
// begin()/end() walk.
QStringList CommandTable::names()
{
    QStringList names;
    // The names are ASCII literals, so fromLatin1 converts them exactly. Nothing is sorted or
    // deduplicated here; the result mirrors the array one entry per row.
    for (const Row& row : rows)
        names << QString::fromLatin1(row.name);
    return names;
}

// The three options that only make sense when a module is opened. The options --serial and --json
// are absent here and from every row's list. They therefore never appear in restrictedOptions(),
// which under the header's rule means every command takes them; list and history use --serial
// without opening a module.
QStringList CommandTable::moduleOptions()
{
    return { QStringLiteral("path"), QStringLiteral("wait"), QStringLiteral("progress") };
}

// Builds one row's option list from its string and its module setting. Examples: the set row gives
// car, car-name, on, off, yes, preset, path, wait, progress; the list row gives an empty list.
QStringList CommandTable::options(const Row& row, bool moduleOption)
{
    // Splitting on single spaces with SkipEmptyParts turns an empty string such as list's or
    // info's into an empty list. It also keeps a doubled or trailing space from producing an empty
    // option name that would then count as an accepted option.
    QStringList options = QString::fromLatin1(row.options).split(' ', Qt::SkipEmptyParts);
    // Module::Yes always adds the module options, Module::No never does, and WithModuleOption adds
    // them only when the caller says --module was given. For the firmware row, moduleOption false
    // yields just module, while true yields module, path, wait, progress.
    if (row.module == Module::Yes || (row.module == Module::WithModuleOption && moduleOption))
        options << moduleOptions();
    // The row's own options come first and the module options after them, in the order
    // moduleOptions() gives.
    return options;
}

// Collects every option that at least one command takes and some command does not. The union is
// computed from the rows on each call, so a new option named in a new row becomes restricted with
// no other edit.
QStringList CommandTable::restrictedOptions()
{
    // Starting from the module options puts path, wait and progress first. It also covers commands
    // such as list, history and check that never add them, so these three are always restricted.
    QStringList options = moduleOptions();
    for (const Row& row : rows) {
        // Passing false means firmware contributes only module here. Its module options do not
        // need to come from it, because they are already in the list from the start.
        for (const QString& option : CommandTable::options(row, false)) {
            // The contains test keeps each option once even when many rows share it. For example
            // yes appears in set, backup, restore, flash, preset, report and record but is listed
            // once, at set's position, the first row that names it. The result keeps first-seen
            // order: path, wait, progress, then car, car-name, on, off, yes, preset from set, then
            // force from backup, and so on.
            if (!options.contains(option))
                options << option;
        }
    }
    return options;
}

// Returns one command's help in the language whose translation is loaded.
QString CommandTable::help(const Row& row)
{
    // The context must stay CommandLine, the same as the QT_TRANSLATE_NOOP markers in the rows, or
    // no translation would be found. When none is loaded, QCoreApplication::translate gives back
    // the source text, here the Russian help, which it reads as UTF-8.
    return QCoreApplication::translate("CommandLine", row.help);
}

// Returns the help shown for the program as a whole, in the loaded language or, without a
// translation, in its source text.
QString CommandTable::programHelp()
{
    // This text is written out as one literal, not assembled from the rows or their help. A new
    // command or option shows up in the program help only when this text is edited too. It is
    // translated in the same CommandLine context as the per-command help.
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
        "  flash ФАЙЛ [--yes] [--each | --all] [--allow-older | --force]\n"
        "                            записать прошивку: проверка CRC-32 и идентификатора,\n"
        "                            резервная копия настроек, запись; --each — каждый\n"
        "                            подключаемый модуль по очереди, --all — все модули сразу;\n"
        "                            --allow-older — и более старую версию, --force — и ту же\n"
        "  flash --latest | --resume [--yes]\n"
        "                            записать новейший файл библиотеки прошивок для модуля,\n"
        "                            только если он новее, или снова файл прерванной записи\n"
        "  check ФАЙЛ                проверить файл прошивки без модуля: идентификатор, версия,\n"
        "                            разделы, CRC-32, база автомобилей, подпись\n"
        "  firmware [--module]       библиотека прошивок, новейшие сначала (--module: для\n"
        "                            подключённого модуля)\n"
        "  firmware update           получить новые прошивки из ленты прошивок\n"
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
        "  record report --from ВРЕМЯ [--to ВРЕМЯ] [--station СТАНЦИЯ] [--output ФАЙЛ]\n"
        "                            сводка смены из базы данных журнала (HTML с графиками)\n"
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
        "  --force                   то же для замены файла (backup, preset export, report);\n"
        "                            flash: и ту же или более старую версию прошивки\n"
        "  --allow-older             flash: и более старую версию прошивки\n"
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
