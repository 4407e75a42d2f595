<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>BackupFormat</name>
    <message>
        <source>Невозможно открыть файл резервной копии</source>
        <translation>Cannot open the backup file</translation>
    </message>
    <message>
        <source>Файл не является резервной копией настроек</source>
        <translation>The file is not a settings backup</translation>
    </message>
    <message>
        <source>Резервная копия создана более новой версией программы</source>
        <translation>The backup was made by a newer version of the program</translation>
    </message>
    <message>
        <source>Файл резервной копии поврежден или неполон</source>
        <translation>The backup file is damaged or incomplete</translation>
    </message>
    <message>
        <source>Страница настроек в резервной копии повреждена: контрольная сумма не совпадает</source>
        <translation>The settings page in the backup is damaged: checksum mismatch</translation>
    </message>
    <message>
        <source>Автомобиль или настройки в резервной копии не совпадают с её страницей настроек</source>
        <translation>The car or the settings in the backup do not match its settings page</translation>
    </message>
    <message>
        <source>Невозможно сохранить резервную копию</source>
        <translation>Cannot save the backup</translation>
    </message>
</context>
<context>
    <name>CarFunctions</name>
    <message>
        <source>Двери</source>
        <translation>Doors</translation>
    </message>
    <message>
        <source>Багажник</source>
        <translation>Trunk</translation>
    </message>
    <message>
        <source>Капот</source>
        <translation>Hood</translation>
    </message>
    <message>
        <source>Зажигание</source>
        <translation>Ignition</translation>
    </message>
    <message>
        <source>Педаль тормоза</source>
        <translation>Brake pedal</translation>
    </message>
    <message>
        <source>Стояночный тормоз</source>
        <translation>Parking brake</translation>
    </message>
    <message>
        <source>Двигатель заведен</source>
        <translation>Engine running</translation>
    </message>
    <message>
        <source>Управление центральным замком</source>
        <translation>Central locking control</translation>
    </message>
    <message>
        <source>Управление штатной сигнализацией</source>
        <translation>Factory alarm control</translation>
    </message>
    <message>
        <source>Управление аварийной световой сигнализацией</source>
        <translation>Hazard lights control</translation>
    </message>
    <message>
        <source>Последовательное открывание дверей</source>
        <translation>Sequential door unlocking</translation>
    </message>
    <message>
        <source>Отпереть багажник</source>
        <translation>Unlock trunk</translation>
    </message>
    <message>
        <source>Функция &quot;Комфорт&quot;</source>
        <translation>&quot;Comfort&quot; function</translation>
    </message>
</context>
<context>
    <name>CliMain</name>
    <message>
        <source>Не удалось открыть USB HID.</source>
        <translation>Cannot open USB HID.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Справка: tarsvind-cli --help</source>
        <translation>Help: tarsvind-cli --help</translation>
    </message>
    <message>
        <source>Неизвестный параметр: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Параметру %1 нужно значение.</source>
        <translation>Option %1 needs a value.</translation>
    </message>
    <message>
        <source>Параметр %1 не принимает значения.</source>
        <translation>Option %1 takes no value.</translation>
    </message>
    <message>
        <source>Неверные аргументы: %1</source>
        <translation>Invalid arguments: %1</translation>
    </message>
    <message>
        <source>Не указана команда.</source>
        <translation>No command given.</translation>
    </message>
    <message>
        <source>Неизвестная команда: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Параметр --%1 не относится к команде %2.</source>
        <translation>Option --%1 does not apply to the command %2.</translation>
    </message>
    <message>
        <source>Лишний аргумент: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Команде %1 нужен файл.</source>
        <translation>The command %1 needs a file.</translation>
    </message>
    <message>
        <source>--wait ждёт число секунд: %1</source>
        <translation>--wait takes a number of seconds: %1</translation>
    </message>
    <message>
        <source>--each прошивает каждый модуль: без --path.</source>
        <translation>--each flashes every module: no --path with it.</translation>
    </message>
    <message>
        <source>Укажите автомобиль номером или названием, не тем и другим.</source>
        <translation>Give the car by number or by name, not both.</translation>
    </message>
    <message>
        <source>Номер автомобиля — число от 0 до 9999: %1</source>
        <translation>The car number is a number from 0 to 9999: %1</translation>
    </message>
    <message>
        <source>Пустое название автомобиля.</source>
        <translation>Empty car name.</translation>
    </message>
    <message>
        <source>Номер настройки — от 1 до 14: --%1 %2</source>
        <translation>The setting number is from 1 to 14: --%1 %2</translation>
    </message>
    <message>
        <source>Настройка %1 не может быть и включена, и выключена.</source>
        <translation>Setting %1 cannot be both on and off.</translation>
    </message>
    <message>
        <source>Команде set нужно что-то изменить: --car, --car-name, --on или --off.</source>
        <translation>The command set needs something to change: --car, --car-name, --on or --off.</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli [параметры] КОМАНДА [аргументы]

Программатор Tarsvind CAN Телематика без окна: модуль по USB (HID 0483:0001).

Команды:
  list                      модули на шине (путь к устройству)
  info                      версия прошивки, серийный номер, идентификатор, объём
                            внешней флеш-памяти, чтение настроек, функциональность
  cars                      база автомобилей: номер, название, функции статуса и управления
  settings                  выбранный автомобиль и 14 настроек
  set [--car НОМЕР | --car-name НАЗВАНИЕ] [--on N]... [--off N]...
                            изменить автомобиль и настройки (N от 1 до 14): резервная
                            копия, запись, проверка чтением
  backup [ФАЙЛ]             резервная копия настроек (в папку данных или в ФАЙЛ)
  restore ФАЙЛ [--yes]      восстановить настройки из резервной копии (--yes: копию
                            модуля с другим серийным номером тоже)
  flash ФАЙЛ [--yes] [--each]
                            записать прошивку: проверка CRC-32 и идентификатора,
                            резервная копия настроек, запись; без --yes спрашивает
                            на терминале; --each прошивает каждый подключённый модуль
                            по очереди, пока не прервут (Ctrl+C)
  flash --latest | --resume [--yes]
                            записать новейший файл библиотеки прошивок для модуля или
                            снова файл прерванной записи прошивки
  check ФАЙЛ                проверить файл прошивки без модуля: идентификатор, версия,
                            разделы, CRC-32, база автомобилей
  firmware [--module]       библиотека прошивок, новейшие сначала (--module: для
                            подключённого модуля)
  history                   журнал операций

Параметры:
  --json                    результат одним документом JSON на stdout
  --wait[=СЕКУНДЫ]          ждать подключения модуля (без числа — сколько потребуется)
  --path ПУТЬ               модуль, когда подключено несколько (см. list)
  -h, --help                эта справка
  --version                 версия программы
  --lang ru|en              язык сообщений (без него — TARSVIND_LANG, затем язык
                            системы)

Коды завершения:
  0 выполнено; 2 ошибка в аргументах; 3 нет модуля, несколько модулей без --path или
  модуль занят другой программой; 4 файл отклонён (CRC-32, идентификатор, не читается,
  повреждён); 5 ошибка модуля; 6 записанное не совпало при проверке.

Сообщения выводятся в stderr, результаты — в stdout. Подробнее: man tarsvind-cli
</source>
        <translation>Usage: tarsvind-cli [options] COMMAND [arguments]

Tarsvind CAN Telematics Programmer without a window: the module over USB (HID 0483:0001).

Commands:
  list                      modules on the bus (device path)
  info                      firmware version, serial number, identifier, outer flash
                            size, settings readable, functions
  cars                      car database: number, name, status and control functions
  settings                  the chosen car and the 14 settings
  set [--car NUMBER | --car-name NAME] [--on N]... [--off N]...
                            change the car and the settings (N from 1 to 14): backup,
                            write, check by reading back
  backup [FILE]             settings backup (into the data folder or into FILE)
  restore FILE [--yes]      restore the settings from a backup (--yes: also a backup
                            of a module with another serial number)
  flash FILE [--yes] [--each]
                            write firmware: CRC-32 and identifier check, settings
                            backup, write; without --yes asks on the terminal;
                            --each flashes every connected module in turn until
                            interrupted (Ctrl+C)
  flash --latest | --resume [--yes]
                            write the firmware library&apos;s newest file for the module,
                            or again the file of a firmware write that was cut off
  check FILE                check a firmware file without a module: identifier,
                            version, sections, CRC-32, car database
  firmware [--module]       the firmware library, newest first (--module: for the
                            connected module)
  history                   operation log

Options:
  --json                    the result as one JSON document on stdout
  --wait[=SECONDS]          wait for a module (without a number: as long as it takes)
  --path PATH               the module, when several are connected (see list)
  -h, --help                this help
  --version                 program version
  --lang ru|en              language of the messages (without it: TARSVIND_LANG, then
                            the system language)

Exit codes:
  0 done; 2 invalid arguments; 3 no module, several modules without --path, or the
  module is busy with another program; 4 file refused (CRC-32, identifier, unreadable,
  damaged); 5 module error; 6 what was written did not match when read back.

Messages go to stderr, results to stdout. More: man tarsvind-cli

</translation>
    </message>
</context>
<context>
    <name>CommandRunner</name>
    <message>
        <source>успешно</source>
        <translation>done</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>прошивка %1 -&gt; %2</source>
        <translation>firmware %1 -&gt; %2</translation>
    </message>
    <message>
        <source>автомобиль %1</source>
        <translation>car %1</translation>
    </message>
    <message>
        <source>Журнал %1: пропущено повреждённых строк: %2</source>
        <translation>Log %1: damaged lines skipped: %2</translation>
    </message>
    <message>
        <source>прошивка %1</source>
        <translation>firmware %1</translation>
    </message>
    <message>
        <source>идёт</source>
        <translation>in progress</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>файл %1</source>
        <translation>file %1</translation>
    </message>
    <message>
        <source>копия %1</source>
        <translation>backup %1</translation>
    </message>
    <message>
        <source>без резервной копии</source>
        <translation>without a backup</translation>
    </message>
</context>
<context>
    <name>FirmwareCommands</name>
    <message>
        <source>--latest и --resume вместе не указываются.</source>
        <translation>--latest and --resume cannot be given together.</translation>
    </message>
    <message>
        <source>С --latest и --resume файл берется из библиотеки прошивок; лишний аргумент: %1</source>
        <translation>With --latest and --resume the file comes from the firmware library; extra argument: %1</translation>
    </message>
    <message>
        <source>--each записывает указанный файл: без --latest и --resume.</source>
        <translation>--each writes the file given: without --latest and --resume.</translation>
    </message>
    <message>
        <source>область %1: записей %2</source>
        <translation>area %1: %2 records</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Идентификатор: %1</source>
        <translation>Identifier: %1</translation>
    </message>
    <message>
        <source>Версия: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Разделы: %1</source>
        <translation>Sections: %1</translation>
    </message>
    <message>
        <source>Структура: повреждена (файл обрезан или его длины не сходятся с размером)</source>
        <translation>Structure: damaged (the file is cut short or its lengths do not fit its size)</translation>
    </message>
    <message>
        <source>CRC-32: верна (%1)</source>
        <translation>CRC-32: correct (%1)</translation>
    </message>
    <message>
        <source>CRC-32: не сходится (в файле %1)</source>
        <translation>CRC-32: does not match (the file says %1)</translation>
    </message>
    <message>
        <source>База автомобилей: есть</source>
        <translation>Car database: yes</translation>
    </message>
    <message>
        <source>База автомобилей: нет (при записи база модуля будет стерта и не заменена)</source>
        <translation>Car database: none (writing it erases the module&apos;s car database and does not replace it)</translation>
    </message>
    <message>
        <source>Файл %1 не читается: %2</source>
        <translation>File %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Файл %1 слишком велик для файла прошивки: %2 байт</source>
        <translation>File %1 is too large for a firmware file: %2 bytes</translation>
    </message>
    <message>
        <source>В библиотеку прошивок файл не сохранен: %1</source>
        <translation>The file was not kept in the firmware library: %1</translation>
    </message>
    <message>
        <source>Файл поврежден: это не файл прошивки или он обрезан.</source>
        <translation>The file is damaged: it is no firmware file, or it is cut short.</translation>
    </message>
    <message>
        <source>с базой автомобилей</source>
        <translation>with car database</translation>
    </message>
    <message>
        <source>без базы автомобилей</source>
        <translation>without car database</translation>
    </message>
    <message>
        <source>новее прошивки модуля</source>
        <translation>newer than the module&apos;s firmware</translation>
    </message>
    <message>
        <source>В библиотеке прошивок нет файла для %1 (папки: %2).</source>
        <translation>The firmware library has no file for %1 (folders: %2).</translation>
    </message>
    <message>
        <source>Прерванной записи прошивки в модуль %1 нет: записывать снова нечего.</source>
        <translation>Module %1 has no firmware write that was cut off: there is nothing to write again.</translation>
    </message>
    <message>
        <source>Файла %1 прерванной записи нет в библиотеке прошивок: запишите его командой tarsvind-cli flash ФАЙЛ.</source>
        <translation>File %1 of the cut-off write is not in the firmware library: write it with tarsvind-cli flash FILE.</translation>
    </message>
    <message>
        <source>Файла %1 нет в библиотеке прошивок: запишите его командой tarsvind-cli flash ФАЙЛ.</source>
        <translation>File %1 is not in the firmware library: write it with tarsvind-cli flash FILE.</translation>
    </message>
    <message>
        <source>В библиотеке прошивок нет файлов (папки: %1).</source>
        <translation>The firmware library has no files (folders: %1).</translation>
    </message>
    <message>
        <source>В библиотеке прошивок нет файлов для %1 (папки: %2).</source>
        <translation>The firmware library has no files for %1 (folders: %2).</translation>
    </message>
</context>
<context>
    <name>FirmwareFacts</name>
    <message>
        <source>это не файл</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>файла нет</source>
        <translation>no such file</translation>
    </message>
</context>
<context>
    <name>FirmwareLibrary</name>
    <message>
        <source>Файл поврежден: в библиотеку прошивок он не сохранен.</source>
        <translation>The file is damaged: it was not kept in the firmware library.</translation>
    </message>
</context>
<context>
    <name>FirmwareTexts</name>
    <message>
        <source>База автомобилей модуля будет стёрта и не заменена</source>
        <translation>The module&apos;s car database will be erased and not replaced</translation>
    </message>
    <message>
        <source>Перед записью прошивки модуль стирает внешнюю память, где хранится его база автомобилей. В файле %1 базы автомобилей нет: после записи база в модуле будет пустой, пока ее не запишут снова.</source>
        <translation>Before firmware is written, the module erases its outer flash, where its car database is kept. File %1 carries no car database: after the write the module&apos;s database stays empty until one is written again.</translation>
    </message>
    <message>
        <source>Записать прошивку без базы автомобилей?</source>
        <translation>Write the firmware without a car database?</translation>
    </message>
    <message>
        <source>Модуль сообщает не ту версию прошивки, что записана</source>
        <translation>The module reports another firmware version than the one written</translation>
    </message>
    <message>
        <source>В файле прошивка %1, а модуль после записи сообщает версию %2: новая прошивка в нем не работает. Отключите и снова подключите модуль; если версия не изменится, запишите прошивку еще раз или выберите другой файл.</source>
        <translation>The file holds firmware %1, but after the write the module reports version %2: the new firmware does not run in it. Unplug the module and plug it in again; if the version stays the same, write the firmware once more or choose another file.</translation>
    </message>
    <message>
        <source>Запись прошивки в модуль не закончена</source>
        <translation>The firmware write to this module was not finished</translation>
    </message>
    <message>
        <source>записано не меньше %1 из %2 блоков (%3 %)</source>
        <translation>at least %1 of %2 blocks were written (%3 %)</translation>
    </message>
    <message>
        <source>записано %1 из %2 блоков (%3 %)</source>
        <translation>%1 of %2 blocks were written (%3 %)</translation>
    </message>
    <message>
        <source>оборвалась: модуль перестал отвечать</source>
        <translation>broke off: the module stopped answering</translation>
    </message>
    <message>
        <source>не закончилась: программа закрылась или компьютер выключился</source>
        <translation>never ended: the program was closed or the computer went off</translation>
    </message>
    <message>
        <source>Запись прошивки, начатая %1, %2.</source>
        <translation>The firmware write started %1 %2.</translation>
    </message>
    <message>
        <source> (версия %1)</source>
        <translation> (version %1)</translation>
    </message>
    <message>
        <source>Файл: %1.</source>
        <translation>File: %1.</translation>
    </message>
    <message>
        <source>До обрыва %1.</source>
        <translation>Before it stopped, %1.</translation>
    </message>
    <message>
        <source>Модуль может не работать, пока прошивка не будет записана полностью.</source>
        <translation>The module may not work until the firmware is written whole.</translation>
    </message>
    <message>
        <source>Резервная копия настроек, сделанная перед записью: %1</source>
        <translation>Settings backup taken before the write: %1</translation>
    </message>
    <message>
        <source>Записать этот файл снова?</source>
        <translation>Write this file again?</translation>
    </message>
    <message>
        <source>Файла %1 нет в библиотеке прошивок: выберите его кнопкой «Выбор файла прошивки» и запишите снова.</source>
        <translation>File %1 is not in the firmware library: choose it with “Firmware file” and write it again.</translation>
    </message>
    <message>
        <source>Записать этот файл снова: tarsvind-cli flash --resume</source>
        <translation>To write this file again: tarsvind-cli flash --resume</translation>
    </message>
</context>
<context>
    <name>FlashBench</name>
    <message>
        <source>успешно</source>
        <translation>done</translation>
    </message>
    <message>
        <source>ошибка: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>Записывать прошивку %1 в каждый подключаемый модуль?</source>
        <translation>Write firmware %1 to every module connected?</translation>
    </message>
    <message>
        <source>Прошивка не записана.</source>
        <translation>Firmware not written.</translation>
    </message>
    <message>
        <source>Подключайте модули по одному; закончить: Ctrl+C.</source>
        <translation>Connect the modules one at a time; to finish: Ctrl+C.</translation>
    </message>
    <message>
        <source>модуль не открыт</source>
        <translation>module not opened</translation>
    </message>
    <message>
        <source>Модуль %1 уже прошит в этом сеансе: отключите его.</source>
        <translation>Module %1 is already flashed in this run: disconnect it.</translation>
    </message>
    <message>
        <source>Запись прошивки %1</source>
        <translation>Writing firmware %1</translation>
    </message>
    <message>
        <source>модуль не ответил после записи: версия не проверена</source>
        <translation>the module did not answer after the write: version not checked</translation>
    </message>
</context>
<context>
    <name>InterruptWatch</name>
    <message>
        <source>Прервано: модуль больше не будет записываться; запись, которая уже идёт, будет завершена.</source>
        <translation>Interrupted: nothing more will be written to the module; a write already under way will be finished.</translation>
    </message>
</context>
<context>
    <name>InterruptionTexts</name>
    <message>
        <source>Модуль был отключен во время записи прошивки. Прошивка записана не полностью: модуль не будет работать, пока она не будет записана снова. Подключите модуль и запишите прошивку еще раз, не отключая его до конца записи.</source>
        <translation>The module was disconnected while its firmware was being written. The firmware is only partly written: the module will not work until it is written again. Plug the module in and write the firmware once more, without unplugging it before the write has ended.</translation>
    </message>
    <message>
        <source>Модуль был отключен во время записи настроек. Его настройки могли остаться прежними или записаться наполовину. Подключите модуль и откройте «Настройки»: проверьте автомобиль и настройки и сохраните их снова или восстановите резервную копию.</source>
        <translation>The module was disconnected while its settings were being written. Its settings may be unchanged or half written. Plug the module in and open “Settings”: check the car and the settings and save them again, or restore a backup.</translation>
    </message>
    <message>
        <source>Последняя запись в этот модуль была прервана</source>
        <translation>The last write to this module was cut off</translation>
    </message>
    <message>
        <source>Модуль отключили во время записи прошивки. Запишите прошивку еще раз: «Выбор файла прошивки», затем «Загрузить».</source>
        <translation>The module was unplugged while its firmware was being written. Write the firmware again: “Firmware file”, then “Upload”.</translation>
    </message>
    <message>
        <source>Модуль отключили во время записи настроек. Откройте «Настройки», проверьте автомобиль и настройки и сохраните их снова или восстановите резервную копию.</source>
        <translation>The module was unplugged while its settings were being written. Open “Settings”, check the car and the settings and save them again, or restore a backup.</translation>
    </message>
</context>
<context>
    <name>ModuleBus</name>
    <message>
        <source>Модуль %1 не подключен.</source>
        <translation>Module %1 is not connected.</translation>
    </message>
    <message>
        <source>Модуль не подключен.</source>
        <translation>No module connected.</translation>
    </message>
    <message>
        <source>Подключено несколько модулей (%1): выберите один параметром --path (список: tarsvind-cli list).</source>
        <translation>Several modules connected (%1): choose one with --path (list: tarsvind-cli list).</translation>
    </message>
</context>
<context>
    <name>ModuleCommands</name>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Файл %1 не читается: %2</source>
        <translation>Cannot read file %1: %2</translation>
    </message>
    <message>
        <source>это не файл</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>Нет терминала, чтобы подтвердить: добавьте --yes.</source>
        <translation>No terminal to confirm on: add --yes.</translation>
    </message>
    <message>
        <source>прошивка</source>
        <translation>firmware</translation>
    </message>
    <message>
        <source>база автомобилей</source>
        <translation>car database</translation>
    </message>
    <message>
        <source>настройки</source>
        <translation>settings</translation>
    </message>
    <message>
        <source>Версия прошивки: %1
Серийный номер: %2
Идентификатор: %3
Внешняя флеш-память: %4 МБ
Настройки читаются: %5
Функции: %6</source>
        <translation>Firmware version: %1
Serial number: %2
Identifier: %3
Outer flash: %4 MB
Settings readable: %5
Functions: %6</translation>
    </message>
    <message>
        <source>Чтение базы автомобилей</source>
        <translation>Reading the car database</translation>
    </message>
    <message>
        <source>Настройки этого модуля не читаются: сначала запишите в него прошивку.</source>
        <translation>The settings of this module cannot be read: write firmware to it first.</translation>
    </message>
    <message>
        <source>%1	%2	статус: %3	управление: %4</source>
        <translation>%1	%2	status: %3	control: %4</translation>
    </message>
    <message>
        <source>Автомобиль: %1 %2</source>
        <translation>Car: %1 %2</translation>
    </message>
    <message>
        <source>вкл</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выкл</source>
        <translation>off</translation>
    </message>
    <message>
        <source> (недоступна)</source>
        <translation> (not available)</translation>
    </message>
    <message>
        <source>Автомобиля «%1» нет в базе модуля (список: tarsvind-cli cars).</source>
        <translation>No car &quot;%1&quot; in the module&apos;s database (list: tarsvind-cli cars).</translation>
    </message>
    <message>
        <source>Автомобилей «%1» в базе несколько: %2. Укажите номер: --car.</source>
        <translation>Several cars &quot;%1&quot; in the database: %2. Give the number: --car.</translation>
    </message>
    <message>
        <source>Автомобиля %1 нет в базе модуля (список: tarsvind-cli cars).</source>
        <translation>No car %1 in the module&apos;s database (list: tarsvind-cli cars).</translation>
    </message>
    <message>
        <source>Настройка %1 «%2» недоступна для автомобиля %3.</source>
        <translation>Setting %1 &quot;%2&quot; is not available for car %3.</translation>
    </message>
    <message>
        <source>Модуль уже настроен так: запись не нужна.</source>
        <translation>The module is already set up so: nothing to write.</translation>
    </message>
    <message>
        <source>Резервная копия: %1</source>
        <translation>Backup: %1</translation>
    </message>
    <message>
        <source>Записать прошивку %1 (версия %2) в модуль %3 (версия %4)?</source>
        <translation>Write firmware %1 (version %2) to module %3 (version %4)?</translation>
    </message>
    <message>
        <source>Прошивка не записана.</source>
        <translation>Firmware not written.</translation>
    </message>
    <message>
        <source>Запись прошивки</source>
        <translation>Writing firmware</translation>
    </message>
    <message>
        <source>Настройки модуля после записи прошивки отличаются от резервной копии. Вернуть их: tarsvind-cli restore %1</source>
        <translation>After the firmware write the module&apos;s settings differ from the backup. To get them back: tarsvind-cli restore %1</translation>
    </message>
    <message>
        <source>Прошивка записана: %1 -&gt; %2</source>
        <translation>Firmware written: %1 -&gt; %2</translation>
    </message>
    <message>
        <source>функция %1</source>
        <translation>function %1</translation>
    </message>
    <message>
        <source>Страница настроек модуля повреждена или стёрта. Выберите автомобиль и сохраните настройки в программаторе: он запишет страницу заново</source>
        <translation>The module&apos;s settings page is damaged or erased. Choose the car and save the settings in the programmer: it writes the page anew</translation>
    </message>
    <message>
        <source>Резервная копия не сделана: у модуля нет страницы настроек, которую можно сохранить.</source>
        <translation>No backup was taken: the module has no settings page that can be kept.</translation>
    </message>
    <message>
        <source>Модуль не ответил после записи: его версия прошивки не проверена.</source>
        <translation>The module did not answer after the write: its firmware version was not checked.</translation>
    </message>
</context>
<context>
    <name>OutcomeReport</name>
    <message>
        <source>Отменено.</source>
        <translation>Cancelled.</translation>
    </message>
</context>
<context>
    <name>RestoreDifference</name>
    <message>
        <source>Автомобиль: %1 → %2</source>
        <translation>Car: %1 → %2</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1: %2 → %3</translation>
    </message>
    <message>
        <source>Автомобиль и настройки в модуле уже такие же, как в копии.</source>
        <translation>The module already holds the car and the settings of the backup.</translation>
    </message>
    <message>
        <source>Автомобиль не меняется: %1</source>
        <translation>The car stays: %1</translation>
    </message>
    <message>
        <source>Что изменится (сейчас → после восстановления):</source>
        <translation>What will change (now → after the restore):</translation>
    </message>
    <message>
        <source>Восстановить настройки из резервной копии от %1?</source>
        <translation>Restore the settings from the backup of %1?</translation>
    </message>
    <message>
        <source>не выбран</source>
        <translation>none chosen</translation>
    </message>
    <message>
        <source>№ %1</source>
        <translation>No. %1</translation>
    </message>
    <message>
        <source>вкл.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выкл.</source>
        <translation>off</translation>
    </message>
</context>
<context>
    <name>RestorePlan</name>
    <message>
        <source>Данная резервная копия сделана для другого устройства</source>
        <translation>This backup was made for another device</translation>
    </message>
    <message>
        <source>Выберите резервную копию этого модуля</source>
        <translation>Choose a backup of this module</translation>
    </message>
    <message>
        <source>Резервная копия сделана для модуля с другим серийным номером</source>
        <translation>The backup was made for a module with another serial number</translation>
    </message>
    <message>
        <source>Серийный номер в копии: %1, у модуля: %2. Восстановить настройки?</source>
        <translation>Serial number in the backup: %1, of the module: %2. Restore the settings?</translation>
    </message>
</context>
<context>
    <name>SessionTexts</name>
    <message>
        <source>Опрос устройства</source>
        <translation>Device query</translation>
    </message>
    <message>
        <source>Начало записи</source>
        <translation>Write start</translation>
    </message>
    <message>
        <source>Запись данных</source>
        <translation>Data write</translation>
    </message>
    <message>
        <source>Конец записи</source>
        <translation>Write end</translation>
    </message>
    <message>
        <source>Стирание памяти</source>
        <translation>Memory erase</translation>
    </message>
    <message>
        <source>Чтение данных</source>
        <translation>Data read</translation>
    </message>
    <message>
        <source>Неизвестная команда</source>
        <translation>Unknown command</translation>
    </message>
    <message>
        <source>ожидание ответа от устройства</source>
        <translation>waiting for the device to answer</translation>
    </message>
    <message>
        <source>ошибка чтения</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>устройство не выполнило команду</source>
        <translation>the device did not carry out the command</translation>
    </message>
    <message>
        <source>контрольная сумма не совпадает</source>
        <translation>checksum mismatch</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>устройство не отвечает</source>
        <translation>the device does not answer</translation>
    </message>
    <message>
        <source>нет связи с устройством</source>
        <translation>no connection to the device</translation>
    </message>
    <message>
        <source>ошибка открытия сессии</source>
        <translation>session open error</translation>
    </message>
    <message>
        <source>приложение закрыто некорректно</source>
        <translation>the application was closed incorrectly</translation>
    </message>
    <message>
        <source>невозможно открыть файл</source>
        <translation>cannot open the file</translation>
    </message>
    <message>
        <source>записанные настройки не совпадают с прочитанными из устройства</source>
        <translation>the written settings do not match those read from the device</translation>
    </message>
    <message>
        <source>внутренняя ошибка приложения</source>
        <translation>internal application error</translation>
    </message>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Нет прав на доступ к модулю: не установлено правило доступа 70-tarsvind-can-module.rules. Установите пакет программы или скопируйте правило в /etc/udev/rules.d/, выполните «sudo udevadm trigger» и переподключите модуль.</source>
        <translation>No permission to access the module: the access rule 70-tarsvind-can-module.rules is not installed. Install the program&apos;s package or copy the rule into /etc/udev/rules.d/, run &quot;sudo udevadm trigger&quot; and reconnect the module.</translation>
    </message>
    <message>
        <source>Конфликт устройств</source>
        <translation>Device conflict</translation>
    </message>
    <message>
        <source>Обнаружено несколько целевых устройств. Пожалуйста, отключите лишние устройства.</source>
        <translation>Several target devices found. Please disconnect the extra devices.</translation>
    </message>
    <message>
        <source>CRC32 файла некорректна!</source>
        <translation>The file&apos;s CRC32 is wrong!</translation>
    </message>
    <message>
        <source>Данный файл прошивки предназначен для другого устройства</source>
        <translation>This firmware file is meant for another device</translation>
    </message>
    <message>
        <source>Попробуйте выбрать другой файл</source>
        <translation>Try choosing another file</translation>
    </message>
    <message>
        <source>Выберите машину...</source>
        <translation>Choose a car...</translation>
    </message>
    <message>
        <source>Модуль занят</source>
        <translation>Module busy</translation>
    </message>
    <message>
        <source>С модулем работает другая программа (например, tarsvind-cli). Дождитесь ее завершения и повторите.</source>
        <translation>Another program (for example tarsvind-cli) is working with the module. Wait for it to finish and try again.</translation>
    </message>
    <message>
        <source>Резервная копия не может быть восстановлена</source>
        <translation>The backup cannot be restored</translation>
    </message>
    <message>
        <source>Автомобиль из резервной копии отсутствует в базе модуля</source>
        <translation>The car of the backup is not in the module&apos;s database</translation>
    </message>
    <message>
        <source>Номер автомобиля в копии: %1. Загрузите в модуль базу автомобилей, в которой он есть, или выберите другую копию.</source>
        <translation>Car number in the backup: %1. Load a car database that has it into the module, or choose another backup.</translation>
    </message>
    <message>
        <source>Не удалось прочитать настройки модуля</source>
        <translation>Cannot read the module&apos;s settings</translation>
    </message>
    <message>
        <source>Страница настроек модуля повреждена или не читается: резервная копия не может быть наложена на нее.</source>
        <translation>The module&apos;s settings page is damaged or unreadable: the backup cannot be laid over it.</translation>
    </message>
    <message>
        <source>После записи прошивки автомобиль или настройки модуля изменились</source>
        <translation>After the firmware write the module&apos;s car or settings changed</translation>
    </message>
    <message>
        <source>Восстановить их из резервной копии от %1, сделанной перед записью?</source>
        <translation>Restore them from the backup of %1, made before the write?</translation>
    </message>
    <message>
        <source>Без резервной копии модуль не записан. Освободите место на диске или исправьте права на папку данных и повторите.</source>
        <translation>The module was not written without a backup. Free some disk space or fix the rights on the data folder and try again.</translation>
    </message>
    <message>
        <source>Резервная копия настроек не сделана</source>
        <translation>No backup of the settings</translation>
    </message>
    <message>
        <source>Модуль будет записан без резервной копии: его прежние настройки вернуть будет нельзя. Продолжить?</source>
        <translation>The module will be written without a backup: its present settings cannot be brought back. Go on?</translation>
    </message>
    <message>
        <source>Модуль не отдаёт страницу настроек: её нельзя сохранить.</source>
        <translation>The module does not give its settings page: it cannot be kept.</translation>
    </message>
    <message>
        <source>Страница настроек модуля стёрта или повреждена: сохранять в копию нечего.</source>
        <translation>The module&apos;s settings page is erased or damaged: there is nothing to keep.</translation>
    </message>
    <message>
        <source>Настройки в модуле изменились</source>
        <translation>The settings in the module have changed</translation>
    </message>
    <message>
        <source>После того как настройки были прочитаны, их изменила другая программа (например, командная строка). Резервная копия того, что сейчас в модуле, сделана.
OK: записать выбранное на панели поверх них.
Отмена: ничего не записывать и загрузить настройки модуля заново.</source>
        <translation>Another program (the command line, say) changed them after they were read. A backup of what the module holds now has been taken.
OK: write the panel&apos;s choices over them.
Cancel: write nothing and load the module&apos;s settings anew.</translation>
    </message>
    <message>
        <source>Прошлая запись в модуль не завершена</source>
        <translation>An earlier write to the module did not finish</translation>
    </message>
    <message>
        <source>Файл прошивки: %1. Запишите прошивку снова.</source>
        <translation>Firmware file: %1. Write the firmware again.</translation>
    </message>
    <message>
        <source>Резервная копия настроек, сделанная перед ней: %1</source>
        <translation>The settings backup taken before it: %1</translation>
    </message>
    <message>
        <source>Остановлено до записи: модуль не изменён.</source>
        <translation>Stopped before the write: the module is unchanged.</translation>
    </message>
    <message>
        <source>Нет доступа к блокировке модуля %1: %2. Без неё модуль не используется, чтобы две программы не записывали его одновременно.</source>
        <translation>The module&apos;s lock %1 cannot be taken: %2. The module is not used without it, so that two programs never write it at once.</translation>
    </message>
    <message>
        <source>Операция «%1», начатая %2, не завершилась: программа закрылась или модуль отключили во время записи.</source>
        <translation>The %1 begun at %2 did not finish: the program closed or the module was disconnected during the write.</translation>
    </message>
    <message>
        <source>запись настроек</source>
        <translation>settings save</translation>
    </message>
    <message>
        <source>восстановление настроек</source>
        <translation>settings restore</translation>
    </message>
    <message>
        <source>запись прошивки</source>
        <translation>firmware write</translation>
    </message>
    <message>
        <source>запись в модуль</source>
        <translation>write to the module</translation>
    </message>
</context>
<context>
    <name>SettingsBlock</name>
    <message>
        <source>Педаль тормоза</source>
        <translation>Brake pedal</translation>
    </message>
    <message>
        <source>Стояночный тормоз</source>
        <translation>Parking brake</translation>
    </message>
    <message>
        <source>Двигатель заведен</source>
        <translation>Engine running</translation>
    </message>
    <message>
        <source>Зажигание</source>
        <translation>Ignition</translation>
    </message>
    <message>
        <source>Двери</source>
        <translation>Doors</translation>
    </message>
    <message>
        <source>Багажник</source>
        <translation>Trunk</translation>
    </message>
    <message>
        <source>Капот</source>
        <translation>Hood</translation>
    </message>
    <message>
        <source>Управление аварийной сигнализацией</source>
        <translation>Hazard lights control</translation>
    </message>
    <message>
        <source>Закрыть центральный замок</source>
        <translation>Lock central locking</translation>
    </message>
    <message>
        <source>Открыть центральный замок</source>
        <translation>Unlock central locking</translation>
    </message>
    <message>
        <source>Открыть багажник</source>
        <translation>Open trunk</translation>
    </message>
    <message>
        <source>Последовательное открытие дверей</source>
        <translation>Sequential door unlocking</translation>
    </message>
    <message>
        <source>Функция &quot;Комфорт&quot;</source>
        <translation>&quot;Comfort&quot; function</translation>
    </message>
    <message>
        <source>Управление штатной сигнализацией</source>
        <translation>Factory alarm control</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Программатор Tarsvind CAN Телематика</source>
        <translation>Tarsvind CAN Telematics Programmer</translation>
    </message>
    <message>
        <source>Идет запись в модуль: сон или выключение компьютера прервут ее</source>
        <translation>Writing to the module: sleep or shutdown would interrupt it</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source> [д/Н] </source>
        <translation> [y/N] </translation>
    </message>
</context>
</TS>
