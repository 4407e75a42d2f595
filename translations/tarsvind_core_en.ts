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
    <name>CliProgram</name>
    <message>
        <source>База автомобилей модуля: у автомобиля %1 код функции статуса не шестнадцатеричный; эта функция пропущена.</source>
        <translation>The module&apos;s car database: car %1 has a status function code that is not hexadecimal; that function is left out.</translation>
    </message>
    <message>
        <source>База автомобилей модуля: у автомобиля %1 код функции управления не шестнадцатеричный; эта функция пропущена.</source>
        <translation>The module&apos;s car database: car %1 has a control function code that is not hexadecimal; that function is left out.</translation>
    </message>
    <message>
        <source>Язык --lang: ru или en, не «%1».</source>
        <translation>Language --lang: ru or en, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Справка: tarsvind-cli --help</source>
        <translation>Help: tarsvind-cli --help</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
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
        <source>Настройка %1 не может быть и включена, и выключена.</source>
        <translation>Setting %1 cannot be both on and off.</translation>
    </message>
    <message>
        <source>--preset ждёт название или файл шаблона, без --car, --car-name, --on и --off.</source>
        <translation>--preset takes a preset&apos;s name or file, without --car, --car-name, --on and --off.</translation>
    </message>
    <message>
        <source>Команде set нужно что-то изменить: --car, --car-name, --on, --off или --preset.</source>
        <translation>The command set needs something to change: --car, --car-name, --on, --off or --preset.</translation>
    </message>
    <message>
        <source>Справка: tarsvind-cli %1--help</source>
        <translation>Help: tarsvind-cli %1--help</translation>
    </message>
    <message>
        <source>Пустой серийный номер.</source>
        <translation>Empty serial number.</translation>
    </message>
    <message>
        <source>Укажите модуль путём или серийным номером, не тем и другим.</source>
        <translation>Choose the module by path or by serial number, not both.</translation>
    </message>
    <message>
        <source>--quiet и --progress противоречат друг другу.</source>
        <translation>--quiet and --progress contradict each other.</translation>
    </message>
    <message>
        <source>--each прошивает модули по очереди, --all — все сразу: выберите одно.</source>
        <translation>--each flashes the modules one after another, --all all at once: choose one.</translation>
    </message>
    <message>
        <source>--%1 прошивает каждый модуль: без --path и --serial.</source>
        <translation>--%1 flashes every module: without --path and --serial.</translation>
    </message>
    <message>
        <source>--last ждёт число записей больше нуля: %1</source>
        <translation>--last takes a number of entries above zero: %1</translation>
    </message>
    <message>
        <source>--since ждёт дату: ГГГГ-ММ-ДД или ГГГГ-ММ-ДД ЧЧ:ММ[:СС]: %1</source>
        <translation>--since takes a date: YYYY-MM-DD or YYYY-MM-DD HH:MM[:SS]: %1</translation>
    </message>
    <message>
        <source>Настройка — номер от 1 до 14 или её название (список: tarsvind-cli settings): --%1 %2</source>
        <translation>A setting is a number from 1 to 14 or its name (list: tarsvind-cli settings): --%1 %2</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli list [--serial НОМЕР] [--json]

Модули на шине: путь к устройству и серийный номер USB, по строке на модуль.
Без модуля — «Модуль не подключен.» в stderr и код 3.

  --serial НОМЕР   только модуль с этим серийным номером
  --json           {&quot;modules&quot;: [{&quot;path&quot;, &quot;usbSerial&quot;}]}
</source>
        <translation>Usage: tarsvind-cli list [--serial SERIAL] [--json]

The modules on the bus: device path and USB serial number, one line each.
Without a module: &quot;No module connected.&quot; on stderr and status 3.

  --serial SERIAL  only the module with this serial number
  --json           {&quot;modules&quot;: [{&quot;path&quot;, &quot;usbSerial&quot;}]}
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli info [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] [--json]

Версия прошивки, серийный номер, идентификатор, объём внешней флеш-памяти, читаются
ли настройки и какие функции программатора доступны (прошивка, база автомобилей,
настройки).

  --json   path, version, serial, identifier, flashSize, settingsReadable,
           functionality {firmware, database, settings}
</source>
        <translation>Usage: tarsvind-cli info [--serial SERIAL | --path PATH] [--wait[=SECONDS]] [--json]

Firmware version, serial number, identifier, outer flash size, whether the settings
can be read, and which functions of the programmer are available (firmware, car
database, settings).

  --json   path, version, serial, identifier, flashSize, settingsReadable,
           functionality {firmware, database, settings}
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli cars [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] [--json]

База автомобилей модуля: номер, название, функции статуса и управления каждого
автомобиля, названные как столбцы таблицы программатора.

  --json   cars: [{number, name, status: [{code, name, comment}], control: [...]}]
</source>
        <translation>Usage: tarsvind-cli cars [--serial SERIAL | --path PATH] [--wait[=SECONDS]] [--json]

The module&apos;s car database: number, name, and the status and control functions of
each car, named as the columns of the programmer&apos;s table.

  --json   cars: [{number, name, status: [{code, name, comment}], control: [...]}]
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli settings [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] [--json]

Выбранный автомобиль (номер и название) и 14 настроек: номер, включена ли,
доступна ли для этого автомобиля. Стёртую или повреждённую страницу не показывает:
её пишет заново set --car.

  --json   car {number, name}, settings: [{index, name, on, offered}]
</source>
        <translation>Usage: tarsvind-cli settings [--serial SERIAL | --path PATH] [--wait[=SECONDS]] [--json]

The chosen car (number and name) and the 14 settings: number, whether it is on,
whether it is available for this car. An erased or damaged page is not shown:
set --car writes it anew.

  --json   car {number, name}, settings: [{index, name, on, offered}]
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli restore ФАЙЛ [--yes] [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] [--json]

Восстанавливает автомобиль и настройки из резервной копии с проверками
программатора: копия другого устройства отклоняется, копия модуля с другим
серийным номером записывается только после вопроса на терминале или с --yes.
Файл проверяется до ожидания модуля.

  --json   как settings, и backup, noBackup
</source>
        <translation>Usage: tarsvind-cli restore FILE [--yes] [--serial SERIAL | --path PATH] [--wait[=SECONDS]] [--json]

Restores the car and the settings from a backup with the programmer&apos;s checks: a
backup of another device is refused, a backup of a module with another serial number
is written only after a question on the terminal or with --yes. The file is checked
before the module is waited for.

  --json   as settings, and backup, noBackup
</translation>
    </message>
    <message>
        <source>Командная строка пишет отчёт только в HTML; PDF сохраняет и печатает программатор. Укажите файл .html.</source>
        <translation>The command line writes the report in HTML only; the programmer saves and prints PDF. Name an .html file.</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli set [--car НОМЕР | --car-name НАЗВАНИЕ] [--on N]... [--off N]...
                        [--yes] [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] [--json]
       tarsvind-cli set --preset ШАБЛОН [--serial НОМЕР | --path ПУТЬ] [--json]

Меняет автомобиль и настройки. N — номер настройки от 1 до 14 или её название
на русском или английском (&quot;Двери&quot;, doors). Сначала резервная копия страницы,
затем запись и проверка чтением. Настройка, недоступная автомобилю, остаётся,
как в модуле, и называется; модуль, который уже настроен так, не записывается.

Стёртую или повреждённую страницу set пишет заново, как панель настроек
программатора: автомобиль (--car или --car-name) обязателен, остальные настройки —
по умолчанию. Резервной копии у такой страницы нет: set спрашивает на терминале,
--yes отвечает «да».

С --preset автомобиль и настройки берутся из шаблона (название или файл, см.
preset): автомобиля, которого нет в базе модуля, шаблон не ставит; настройки,
недоступные автомобилю, оставляет, как они в модуле, и называет их.

  --json   как settings, и backup, noBackup; с --preset — preset, presetWritten,
           leftOut
</source>
        <translation>Usage: tarsvind-cli set [--car NUMBER | --car-name NAME] [--on N]... [--off N]...
                        [--yes] [--serial SERIAL | --path PATH] [--wait[=SECONDS]] [--json]
       tarsvind-cli set --preset PRESET [--serial SERIAL | --path PATH] [--json]

Changes the car and the settings. N is a setting&apos;s number from 1 to 14 or its name
in Russian or English (&quot;Двери&quot;, doors). First a backup of the page, then the write
and a check by reading back. A setting not available for the car is left as the
module holds it, and named; a module that already holds what is asked is not written.

An erased or damaged page is written anew, as the programmer&apos;s settings panel does:
the car (--car or --car-name) must be given, the other settings are the defaults.
Such a page has no backup: set asks on the terminal, --yes answers yes.

With --preset the car and the settings come from a preset (its name or file, see
preset): a car the module&apos;s database lacks is refused; settings the car does not
offer are left as the module holds them, and named.

  --json   as settings, and backup, noBackup; with --preset: preset, presetWritten,
           leftOut
</translation>
    </message>
    <message>
        <source>report --record составляет отчёт по серийному номеру: --serial НОМЕР.</source>
        <translation>report --record makes the report by serial number: --serial SERIAL.</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli history [--all] [--serial НОМЕР] [--last N] [--since ДАТА] [--record] [--json]

Журнал операций: записи в модули (настройки, восстановление, прошивка), отказы и
резервные копии, с файлом прошивки или копией, из которой восстановлено.

  --all             и чтения (информация, настройки)
  --serial НОМЕР    только этот модуль
  --last N          только последние N записей
  --since ДАТА      с этого времени: ГГГГ-ММ-ДД или ГГГГ-ММ-ДД ЧЧ:ММ[:СС]
  --record          из базы данных журнала всех станций (TARSVIND_RECORD_URL)
  --json            journal, entries (ключи строк журнала), skipped; с --record —
                    record вместо journal и station у каждой записи
</source>
        <translation>Usage: tarsvind-cli history [--all] [--serial SERIAL] [--last N] [--since DATE] [--record] [--json]

The operation log: writes to modules (settings, restore, firmware), refusals and
backups, with the firmware file or the backup restored from.

  --all             the reads too (information, settings)
  --serial SERIAL   only this module
  --last N          only the last N entries
  --since DATE      from then on: YYYY-MM-DD or YYYY-MM-DD HH:MM[:SS]
  --record          from the log database of every station (TARSVIND_RECORD_URL)
  --json            journal, entries (the keys of the log&apos;s lines), skipped; with
                    --record: record instead of journal, and each entry&apos;s station
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli backup [ФАЙЛ] [--yes | --force] [--serial НОМЕР | --path ПУТЬ]
                          [--wait[=СЕКУНДЫ]] [--json]

Резервная копия страницы настроек: в папку данных программатора или в ФАЙЛ.
Существующий ФАЙЛ заменяется только после вопроса на терминале или с --yes (или
--force); без терминала он остаётся как был. Папка ФАЙЛА должна существовать.

  --json   backup, identifier, serial
</source>
        <translation>Usage: tarsvind-cli backup [FILE] [--yes | --force] [--serial SERIAL | --path PATH]
                          [--wait[=SECONDS]] [--json]

A backup of the settings page: into the programmer&apos;s data folder or into FILE.
An existing FILE is replaced only after a question on the terminal or with --yes (or
--force); without a terminal it is left as it is. The folder of FILE must exist.

  --json   backup, identifier, serial
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli flash ФАЙЛ [--yes] [--serial НОМЕР | --path ПУТЬ] [--wait[=СЕКУНДЫ]] [--json]
       tarsvind-cli flash ФАЙЛ --all [--yes] [--wait[=СЕКУНДЫ]] [--json]
       tarsvind-cli flash ФАЙЛ --each [--yes] [--json]
       tarsvind-cli flash ФАЙЛ [--all | --each] --preset ШАБЛОН ...
       tarsvind-cli flash --latest | --resume [--yes] [--serial НОМЕР | --path ПУТЬ]

Записывает прошивку: проверка файла (CRC-32, идентификатор устройства), резервная
копия настроек, запись, затем версия, которую сообщает модуль, сверяется с версией
файла (другая — код 6). Файл проверяется до ожидания модуля. Без --yes спрашивает
на терминале; файл без базы автомобилей — с предупреждением, что база модуля
будет стёрта.

  --latest новейший файл библиотеки прошивок для модуля, только если он новее
           прошивки модуля
  --resume снова файл прерванной записи прошивки в этот модуль
  --allow-older
           записать и прошивку старше той, на которой работает модуль (без него
           такой файл не записывается: код 4)
  --force  записать и ту же версию, на которой модуль уже работает (и более
           старую)

  --all    все модули на шине одновременно, каждый в своём потоке: строка хода на
           модуль, в конце итог (записаны, ошибки и почему); код 0, только если
           записаны все. С --wait пишет «Ожидание модулей…», называет каждый
           подключённый и начинает запись, когда 2 секунды не было новых модулей:
           берёт все
  --each   каждый подключаемый модуль по очереди, пока не нажмут Ctrl+C; модуль с
           ошибкой прошивается снова, когда его подключат снова; в конце итог
  --preset ШАБЛОН
           после прошивки настроить модуль по шаблону (название или файл), с его
           резервной копией и проверкой; шаблон проверяется до первой записи
  --json   serial, identifier, versionBefore, versionAfter, fileVersion,
           versionMatches, file, backup, noBackup,
           settingsChanged (с --preset — preset, presetWritten, leftOut); с --all —
           modules, written, failed; с --each — строка JSON на модуль и итог
</source>
        <translation>Usage: tarsvind-cli flash FILE [--yes] [--serial SERIAL | --path PATH] [--wait[=SECONDS]] [--json]
       tarsvind-cli flash FILE --all [--yes] [--wait[=SECONDS]] [--json]
       tarsvind-cli flash FILE --each [--yes] [--json]
       tarsvind-cli flash FILE [--all | --each] --preset PRESET ...
       tarsvind-cli flash --latest | --resume [--yes] [--serial SERIAL | --path PATH]

Writes firmware: the file is checked (CRC-32, device identifier), the settings are
backed up, the firmware is written, then the version the module reports is compared
with the file&apos;s (another one: status 6). The file is checked before the module is
waited for. Without --yes it asks on the terminal; a file without a car database with
the warning that the module&apos;s database will be erased.

  --latest the firmware library&apos;s newest file for the module, only when it is newer
           than the module&apos;s firmware
  --resume again the file of a firmware write to this module that was cut off
  --allow-older
           write also a firmware older than the one the module runs (without it such
           a file is not written: status 4)
  --force  write also the very version the module already runs (and an older one)

  --all    every module on the bus at the same time, each in a thread of its own: a
           progress line per module, a summary at the end (written, failed and why);
           status 0 only when all were written. With --wait it says &quot;Waiting for
           modules…&quot;, names each module connected and begins once no new module
           came for 2 seconds: it takes them all
  --each   every module connected, one after another, until Ctrl+C; a module that
           failed is flashed again when it is connected again; a summary at the end
  --preset PRESET
           after the firmware, configure the module by the preset (its name or file),
           with its backup and check; the preset is checked before the first write
  --json   serial, identifier, versionBefore, versionAfter, fileVersion,
           versionMatches, file, backup, noBackup,
           settingsChanged (with --preset: preset, presetWritten, leftOut); with
           --all: modules, written, failed; with --each: a JSON line per module and a
           summary
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli preset list [--json]
       tarsvind-cli preset save НАЗВАНИЕ [--replace] [--serial НОМЕР | --path ПУТЬ]
       tarsvind-cli preset rename НАЗВАНИЕ НОВОЕ
       tarsvind-cli preset delete НАЗВАНИЕ
       tarsvind-cli preset export НАЗВАНИЕ ФАЙЛ [--yes | --force]
       tarsvind-cli preset import ФАЙЛ [--replace]

Шаблоны — автомобиль и 14 настроек под названием, в папке данных (presets/).
save берёт их с подключённого модуля; export и import передают шаблон коллеге
файлом. Применяют шаблон set --preset и flash --preset.

  --replace   заменить шаблон с тем же названием
  --yes, --force
              export: заменить существующий ФАЙЛ (без них — вопрос на терминале,
              без терминала — отказ); папка ФАЙЛА должна существовать
  --json      list: folder, presets [{name, car, settings, file}]; другие — file
</source>
        <translation>Usage: tarsvind-cli preset list [--json]
       tarsvind-cli preset save NAME [--replace] [--serial SERIAL | --path PATH]
       tarsvind-cli preset rename NAME NEW
       tarsvind-cli preset delete NAME
       tarsvind-cli preset export NAME FILE [--yes | --force]
       tarsvind-cli preset import FILE [--replace]

Presets are a car and the 14 settings under a name, in the data folder (presets/).
save takes them from the connected module; export and import pass a preset to a
colleague as a file. set --preset and flash --preset apply a preset.

  --replace   replace the preset of the same name
  --yes, --force
              export: replace an existing FILE (without them: a question on the
              terminal, refused without a terminal); the folder of FILE must exist
  --json      list: folder, presets [{name, car, settings, file}]; the others: file
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli report [--output ФАЙЛ [--yes | --force]]
                          [--path ПУТЬ | --serial НОМЕР]
                          [--technician ИМЯ] [--workshop НАЗВАНИЕ] [--vehicle ТЕКСТ]
                          [--notes ТЕКСТ] [--record] [--json]

Отчёт об установке для клиента в HTML: модуль, серийный номер, версия прошивки,
автомобиль, 14 настроек и что изменилось с резервной копии перед работой, дата,
версия программы и поля мастера. Без --serial — с подключённого модуля; с
--serial — из журнала, модуль не нужен; с --serial и --record — из базы данных
журнала всех станций. PDF сохраняет программатор.

  --output ФАЙЛ   записать в файл (без него — в stdout); папка ФАЙЛА должна
                  существовать
  --yes, --force  заменить существующий ФАЙЛ (без них — вопрос на терминале,
                  без терминала — отказ)
  --json          file, identifier, serial, firmware, car, changed, backupBefore,
                  html (без --output)
</source>
        <translation>Usage: tarsvind-cli report [--output FILE [--yes | --force]]
                          [--path PATH | --serial SERIAL]
                          [--technician NAME] [--workshop NAME] [--vehicle TEXT]
                          [--notes TEXT] [--record] [--json]

The installation report for the customer, in HTML: module, serial number, firmware
version, car, the 14 settings and what changed since the backup before the job, the
date, the program&apos;s version and the technician&apos;s fields. Without --serial from the
connected module; with --serial from the log, no module needed; with --serial and
--record from the log database of every station. The programmer saves PDF.

  --output FILE   write it to a file (without it: to stdout); the folder of FILE
                  must exist
  --yes, --force  replace an existing FILE (without them: a question on the
                  terminal, refused without a terminal)
  --json          file, identifier, serial, firmware, car, changed, backupBefore,
                  html (without --output)
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli check ФАЙЛ [--json]

Проверяет файл прошивки без модуля: идентификатор устройства, версия, разделы
(область и число записей), CRC-32, есть ли в нём база автомобилей (раздел
области 2) и кто его подписал (ФАЙЛ.minisig рядом с ним). Повреждённый или
нечитаемый файл, а также файл, подпись которого не позволяет его записать, — код 4.

  --json   identifier, version, crcValid, sections [{area, records}], carDatabase,
           signature {state, signer, keyId, policy, writable}
</source>
        <translation>Usage: tarsvind-cli check FILE [--json]

Checks a firmware file without a module: device identifier, version, sections (area
and number of records), CRC-32, whether it carries a car database (a section for
area 2) and who signed it (FILE.minisig beside it). A damaged or unreadable file, or
one whose signature does not let it be written: status 4.

  --json   identifier, version, crcValid, sections [{area, records}], carDatabase,
           signature {state, signer, keyId, policy, writable}
</translation>
    </message>
    <message>
        <source>Параметр --%1 относится только к record report.</source>
        <translation>Option --%1 applies to record report only.</translation>
    </message>
    <message>
        <source>record report ждёт --from ВРЕМЯ и, если не до сих пор, --to ВРЕМЯ: ГГГГ-ММ-ДД или ГГГГ-ММ-ДД ЧЧ:ММ[:СС].</source>
        <translation>record report takes --from TIME and, unless until now, --to TIME: YYYY-MM-DD or YYYY-MM-DD HH:MM[:SS].</translation>
    </message>
    <message>
        <source>В record report --from должно быть раньше --to.</source>
        <translation>In record report --from must come before --to.</translation>
    </message>
    <message>
        <source>Команде record нужно действие: status, sync или report.</source>
        <translation>The command record needs an action: status, sync or report.</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli record status | sync [--json]
               tarsvind-cli record report --from ВРЕМЯ [--to ВРЕМЯ] [--station СТАНЦИЯ]
                   [--output ФАЙЛ [--yes | --force]] [--json]

База данных журнала (PostgreSQL) для всех станций линии: строка подключения libpq
или URI в TARSVIND_RECORD_URL или url в разделе [record] файла
~/.config/tarsvind-programmer/programmer.conf; пароль — только в ~/.pgpass.
Строки журнала этой машины отправляются в фоне после записи в журнал; то, что не
отправлено, уходит при следующем запуске.

  status   подключение, строки, ждущие отправки, последняя отправка (код 8 без
           подключения)
  sync     отправить ждущие строки сейчас и дождаться (код 8, если не удалось)
  report   сводка смены за время от --from до --to (по умолчанию — до сих пор;
           ГГГГ-ММ-ДД или ГГГГ-ММ-ДД ЧЧ:ММ[:СС]), всех станций или одной
           (--station): модули, записи по часам, с первой попытки, отказы с
           серийными номерами, прошивки, время записи; с --output — страница HTML
           с графиками, которая открывается без сети и печатается на A4, а в файл
           .pdf — она же в PDF (печатает Chromium этой машины)
  --json   status: connection, connected, error, rows, station, waiting, sent,
           lastSent; sync: sent, waiting; report: from, to, station, empty,
           modules, writes, failed, stations, firstPass, firstPassOf, hours, yield,
           failures, firmware, writeTimes, file
</source>
        <translation>Usage: tarsvind-cli record status | sync [--json]
       tarsvind-cli record report --from TIME [--to TIME] [--station STATION]
                   [--output FILE [--yes | --force]] [--json]

The log database (PostgreSQL) of every station of the line: a libpq connection string
or URI in TARSVIND_RECORD_URL or url under [record] in
~/.config/tarsvind-programmer/programmer.conf; a password only in ~/.pgpass.
This machine&apos;s log lines are sent in the background once they are in the log; what
was not sent goes at the next start.

  status   connection, lines waiting to be sent, last sending (status 8 without a
           connection)
  sync     send the waiting lines now and wait (status 8 when it failed)
  report   the shift report from --from to --to (by default until now;
           YYYY-MM-DD or YYYY-MM-DD HH:MM[:SS]), of every station or one
           (--station): modules, writes per hour, first attempts, failures with
           serial numbers, firmware, write times; with --output an HTML page with
           charts that opens without a network and prints on A4, and to a .pdf
           file the same as a PDF (printed by this machine&apos;s Chromium)
  --json   status: connection, connected, error, rows, station, waiting, sent,
           lastSent; sync: sent, waiting; report: from, to, station, empty,
           modules, writes, failed, stations, firstPass, firstPassOf, hours, yield,
           failures, firmware, writeTimes, file
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli firmware [--module [--serial НОМЕР | --path ПУТЬ]] [--json]
       tarsvind-cli firmware update [--json]

Библиотека прошивок: файлы, которые программатор или командная строка записывали
или проверяли (папка данных firmware/), и папка firmware/ рабочей папки; новейшие
сначала.

  --module   только файлы для подключённого модуля
  --json     folders, files [{file, identifier, version, sections, carDatabase, size,
             crc, signature, sha256, origin, newerThanModule (с --module)}]

firmware update читает ленту прошивок (feed в разделе [firmware] programmer.conf):
подписанный index.json и новые файлы для идентификаторов из журнала и из
feed-identifiers; каждый файл проверяется (размер, SHA-256, подпись) до того, как
попадёт в библиотеку. Сервер недоступен — код 8; index.json отвергнут или файл не
принят — код 4; лента не настроена — код 2.
  --json     feed, serial, expires, lastFetched, brought, files [{identifier,
             version, url, size, sha256, result, library, notes, kind, message}]
</source>
        <translation>Usage: tarsvind-cli firmware [--module [--serial SERIAL | --path PATH]] [--json]
       tarsvind-cli firmware update [--json]

The firmware library: the files the programmer or the command line wrote or checked
(the data folder&apos;s firmware/) and the working folder&apos;s firmware/; newest first.

  --module   only the files for the connected module
  --json     folders, files [{file, identifier, version, sections, carDatabase, size,
             crc, signature, sha256, origin, newerThanModule (with --module)}]

firmware update reads the firmware feed (feed under [firmware] in programmer.conf):
the signed index.json and new files for the identifiers of the journal and of
feed-identifiers; each file is checked (size, SHA-256, signature) before it enters
the library. Server not reached: status 8; index.json or a file refused: status 4;
no feed configured: status 2.
  --json     feed, serial, expires, lastFetched, brought, files [{identifier,
             version, url, size, sha256, result, library, notes, kind, message}]
</translation>
    </message>
    <message>
        <source>Использование: tarsvind-cli [параметры] КОМАНДА [аргументы]

Программатор Tarsvind CAN Телематика без окна: модуль по USB (HID 0483:0001).

Команды:
  list                      модули на шине: путь к устройству и серийный номер
  info                      версия прошивки, серийный номер, идентификатор, объём
                            внешней флеш-памяти, чтение настроек, функциональность
  cars                      база автомобилей: номер, название, функции статуса и управления
  settings                  выбранный автомобиль и 14 настроек
  set [--car НОМЕР | --car-name НАЗВАНИЕ] [--on N]... [--off N]... [--yes]
                            изменить автомобиль и настройки (N — номер от 1 до 14 или
                            название): резервная копия, запись, проверка чтением;
                            стёртую или повреждённую страницу пишет заново
  backup [ФАЙЛ] [--yes | --force]
                            резервная копия настроек (в папку данных или в ФАЙЛ)
  restore ФАЙЛ [--yes]      восстановить настройки из резервной копии
  flash ФАЙЛ [--yes] [--each | --all] [--allow-older | --force]
                            записать прошивку: проверка CRC-32 и идентификатора,
                            резервная копия настроек, запись; --each — каждый
                            подключаемый модуль по очереди, --all — все модули сразу;
                            --allow-older — и более старую версию, --force — и ту же
  flash --latest | --resume [--yes]
                            записать новейший файл библиотеки прошивок для модуля,
                            только если он новее, или снова файл прерванной записи
  check ФАЙЛ                проверить файл прошивки без модуля: идентификатор, версия,
                            разделы, CRC-32, база автомобилей, подпись
  firmware [--module]       библиотека прошивок, новейшие сначала (--module: для
                            подключённого модуля)
  firmware update           получить новые прошивки из ленты прошивок
  set --preset ШАБЛОН       автомобиль и настройки из шаблона (название или файл)
  flash ФАЙЛ --preset ШАБЛОН [--each | --all]
                            после записи прошивки настроить модуль по шаблону
  history [--all] [--serial НОМЕР] [--last N] [--since ДАТА]
                            журнал всех машин, что делят папку данных: записи в
                            модули и отказы (--all — и чтения)
  history --record [--serial НОМЕР] ...
                            то же из базы данных журнала всех станций (PostgreSQL)
  record status | sync      база данных журнала: подключение, строки, ждущие
                            отправки, последняя отправка; sync — отправить сейчас
  record report --from ВРЕМЯ [--to ВРЕМЯ] [--station СТАНЦИЯ] [--output ФАЙЛ]
                            сводка смены из базы данных журнала (HTML с графиками)
  preset list | save НАЗВАНИЕ | rename НАЗВАНИЕ НОВОЕ | delete НАЗВАНИЕ |
         export НАЗВАНИЕ ФАЙЛ [--yes | --force] | import ФАЙЛ [--replace]
                            шаблоны настроек в папке данных
  report [--output ФАЙЛ [--yes | --force]] [--serial НОМЕР] [--technician ИМЯ]
         [--workshop НАЗВАНИЕ] [--vehicle ТЕКСТ] [--notes ТЕКСТ]
                            отчёт об установке для клиента (HTML): с модуля или,
                            с --serial, из журнала (с --record — из базы данных)

Параметры:
  --json                    результат одним документом JSON на stdout; ошибка —
                            {&quot;error&quot;: {&quot;exit&quot;, &quot;kind&quot;, &quot;message&quot;}}
  -q, --quiet               в stderr только ошибки: без хода работы и пояснений
  --progress                ход работы в stderr и без терминала: строка на 10 %
  --wait[=СЕКУНДЫ]          ждать подключения модуля (без числа — сколько потребуется,
                            0 — не ждать), сказав «Ожидание модуля…»; с flash --all
                            ждёт, пока 2 секунды не будет новых модулей, и берёт все
  --serial НОМЕР            модуль с этим серийным номером (см. list)
  --path ПУТЬ               модуль по пути к устройству (см. list)
  -y, --yes                 подтвердить заранее (запись без вопроса на терминале);
                            backup, preset export и report --output: и замену файла
  --force                   то же для замены файла (backup, preset export, report);
                            flash: и ту же или более старую версию прошивки
  --allow-older             flash: и более старую версию прошивки
  -h, --help                эта справка; КОМАНДА --help — справка по команде
  --version                 версия программы
  --lang ru|en              язык сообщений (без него — TARSVIND_LANG, затем язык
                            системы)

Коды завершения:
  0 выполнено; 2 ошибка в аргументах, вопрос без ответа или ответ «нет»; 3 нет модуля,
  несколько модулей без --serial или --path, модуль занят другой программой; 4 файл
  отклонён (CRC-32, идентификатор, не читается, повреждён, папки нет); 5 ошибка модуля
  или резервная копия не сохранена; 6 записанное не совпало при проверке; 7 прошивка
  записана, шаблон (--preset) не применён; 8 база данных журнала недоступна;
  129, 130, 143 — остановлено сигналом
  (SIGHUP, Ctrl+C, SIGTERM).

Сообщения выводятся в stderr, результаты — в stdout. Подробнее: man tarsvind-cli
</source>
        <translation>Usage: tarsvind-cli [options] COMMAND [arguments]

Tarsvind CAN Telematics Programmer without a window: the module over USB (HID 0483:0001).

Commands:
  list                      modules on the bus: device path and serial number
  info                      firmware version, serial number, identifier, outer flash
                            size, settings readable, functions
  cars                      car database: number, name, status and control functions
  settings                  the chosen car and the 14 settings
  set [--car NUMBER | --car-name NAME] [--on N]... [--off N]... [--yes]
                            change the car and the settings (N a number from 1 to 14
                            or a name): backup, write, check by reading back; writes
                            an erased or damaged page anew
  backup [FILE] [--yes | --force]
                            settings backup (into the data folder or into FILE)
  restore FILE [--yes]      restore the settings from a backup
  flash FILE [--yes] [--each | --all] [--allow-older | --force]
                            write firmware: CRC-32 and identifier check, settings
                            backup, write; --each: every module connected, one after
                            another; --all: every module on the bus at once;
                            --allow-older: an older version too, --force: the same too
  flash --latest | --resume [--yes]
                            write the firmware library&apos;s newest file for the module,
                            only when it is newer, or again the file of a firmware
                            write that was cut off
  check FILE                check a firmware file without a module: identifier,
                            version, sections, CRC-32, car database, signature
  firmware [--module]       the firmware library, newest first (--module: for the
                            connected module)
  firmware update           fetch new firmware from the firmware feed
  set --preset PRESET       the car and settings of a preset (its name or file)
  flash FILE --preset PRESET [--each | --all]
                            after the firmware write, configure the module by the preset
  history [--all] [--serial SERIAL] [--last N] [--since DATE]
                            the log of every machine sharing the data folder: writes
                            to modules and refusals (--all: reads too)
  history --record [--serial SERIAL] ...
                            the same from the log database of every station (PostgreSQL)
  record status | sync      the log database: connection, lines waiting to be sent,
                            last sending; sync: send now
  record report --from TIME [--to TIME] [--station STATION] [--output FILE]
                            the shift report from the log database (HTML with charts)
  preset list | save NAME | rename NAME NEW | delete NAME |
         export NAME FILE [--yes | --force] | import FILE [--replace]
                            settings presets in the data folder
  report [--output FILE [--yes | --force]] [--serial SERIAL] [--technician NAME]
         [--workshop NAME] [--vehicle TEXT] [--notes TEXT]
                            installation report for the customer (HTML): from the
                            module or, with --serial, from the log (with --record: from the database)

Options:
  --json                    the result as one JSON document on stdout; a failure as
                            {&quot;error&quot;: {&quot;exit&quot;, &quot;kind&quot;, &quot;message&quot;}}
  -q, --quiet               nothing on stderr but errors: no progress, no notes
  --progress                progress on stderr without a terminal too: a line per 10 %
  --wait[=SECONDS]          wait for a module (without a number: as long as it takes;
                            0: do not wait), saying &quot;Waiting for a module…&quot;; with
                            flash --all until no new module came for 2 seconds, then
                            all of them are taken
  --serial SERIAL           the module with this serial number (see list)
  --path PATH               the module at this device path (see list)
  -y, --yes                 confirm beforehand (write without asking on the terminal);
                            backup, preset export and report --output: replace the file
  --force                   the same for replacing a file (backup, preset export, report);
                            flash: the same or an older firmware version too
  --allow-older             flash: an older firmware version too
  -h, --help                this help; COMMAND --help: the command&apos;s help
  --version                 program version
  --lang ru|en              language of the messages (without it: TARSVIND_LANG, then
                            the system language)

Exit codes:
  0 done; 2 invalid arguments, a question not answered or answered no; 3 no module,
  several modules without --serial or --path, or the module is busy with another
  program; 4 file refused (CRC-32, identifier, unreadable, damaged, no such folder);
  5 module error, or the backup could not be kept; 6 what was written did not match
  when read back; 7 firmware written, preset (--preset) not applied; 8 the log
  database is unavailable; 129, 130, 143: stopped by a signal (SIGHUP, Ctrl+C, SIGTERM).

Messages go to stderr, results to stdout. More: man tarsvind-cli
</translation>
    </message>
    <message>
        <source>firmware update читает ленту прошивок: без --module.</source>
        <translation>firmware update reads the firmware feed: without --module.</translation>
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
    <message>
        <source>отказано</source>
        <translation>refused</translation>
    </message>
    <message>
        <source>из %1</source>
        <translation>from %1</translation>
    </message>
    <message>
        <source>в %1</source>
        <translation>into %1</translation>
    </message>
    <message>
        <source>Модуль не подключен.</source>
        <translation>No module connected.</translation>
    </message>
    <message>
        <source>Модуль с серийным номером %1 не подключен.</source>
        <translation>No module with serial number %1 is connected.</translation>
    </message>
    <message>
        <source>записано блоков %1 из %2</source>
        <translation>blocks written %1 of %2</translation>
    </message>
    <message>
        <source>другой стенд</source>
        <translation>another bench</translation>
    </message>
    <message>
        <source>Журнал не прочитан: %1</source>
        <translation>Log not read: %1</translation>
    </message>
    <message>
        <source>не подтверждено</source>
        <translation>not confirmed</translation>
    </message>
    <message>
        <source>подтверждено</source>
        <translation>confirmed</translation>
    </message>
    <message>
        <source>В журнале нет модуля с серийным номером %1.</source>
        <translation>The log knows no module with serial number %1.</translation>
    </message>
    <message>
        <source>Таких записей в журнале нет (history --all показывает и чтения).</source>
        <translation>The log has no such entries (history --all shows reads too).</translation>
    </message>
</context>
<context>
    <name>Confirmation</name>
    <message>
        <source>Нет терминала, чтобы подтвердить: добавьте --yes.</source>
        <translation>No terminal to confirm on: add --yes.</translation>
    </message>
    <message>
        <source>Прервано: ответ «нет».</source>
        <translation>Interrupted: the answer is &quot;no&quot;.</translation>
    </message>
</context>
<context>
    <name>ConnectionString</name>
    <message>
        <source>не понята строка подключения: ключ=значение или postgresql://…</source>
        <translation>connection string not understood: keyword=value or postgresql://…</translation>
    </message>
    <message>
        <source>не закрыта кавычка в строке подключения</source>
        <translation>unclosed quote in the connection string</translation>
    </message>
    <message>
        <source>пустая строка подключения</source>
        <translation>empty connection string</translation>
    </message>
    <message>
        <source>пароль в строке подключения не принимается: укажите его в ~/.pgpass (или в файле $PGPASSFILE, или в файле служб pg_service.conf)</source>
        <translation>a password in the connection string is not accepted: put it in ~/.pgpass (or in the file $PGPASSFILE, or in the service file pg_service.conf)</translation>
    </message>
    <message>
        <source>не понят ключ строки подключения: ключ=значение или postgresql://…</source>
        <translation>a key of the connection string not understood: key=value or postgresql://…</translation>
    </message>
    <message>
        <source>не понят параметр строки подключения после «?»</source>
        <translation>a parameter of the connection string after &quot;?&quot; not understood</translation>
    </message>
</context>
<context>
    <name>CutWrite</name>
    <message>
        <source>Модуль %1 отключился от шины во время записи прошивки.</source>
        <translation>Module %1 left the bus during the firmware write.</translation>
    </message>
    <message>
        <source>Запись прошивки в модуль %1 оборвалась: %2</source>
        <translation>The firmware write to module %1 broke off: %2</translation>
    </message>
    <message>
        <source>В модуле может быть только часть прошивки: пока она не записана целиком, он может не работать.</source>
        <translation>The module may hold only part of the firmware: until it is written whole, the module may not work.</translation>
    </message>
    <message>
        <source>Подключите его снова и допишите прошивку: tarsvind-cli flash --resume --serial %1</source>
        <translation>Plug it in again and finish the firmware: tarsvind-cli flash --resume --serial %1</translation>
    </message>
    <message>
        <source>Запишите её заново: tarsvind-cli flash --resume --serial %1</source>
        <translation>Write it again: tarsvind-cli flash --resume --serial %1</translation>
    </message>
    <message>
        <source>Подключите его снова: в этом сеансе прошивка будет записана в него заново.</source>
        <translation>Plug it in again: this run writes the firmware into it again.</translation>
    </message>
    <message>
        <source>Модуль %1 отключился от шины.</source>
        <translation>Module %1 left the bus.</translation>
    </message>
    <message>
        <source>Подключите его снова и повторите команду.</source>
        <translation>Plug it in again and repeat the command.</translation>
    </message>
</context>
<context>
    <name>DataFile</name>
    <message>
        <source>файла нет</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>файл не читается</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>файл больше %1 байт</source>
        <translation>the file is larger than %1 bytes</translation>
    </message>
    <message>
        <source>ссылка другой учетной записи: не открыта</source>
        <translation>a link of another account: not opened</translation>
    </message>
</context>
<context>
    <name>FeedFile</name>
    <message>
        <source>%1: index.json называет размер %2 байт, больше любого файла прошивки; не загружается.</source>
        <translation>%1: index.json gives a size of %2 bytes, larger than any firmware file; not downloaded.</translation>
    </message>
    <message>
        <source>%1: файлы ленты берутся только по http и https.</source>
        <translation>%1: files of the feed are fetched over http and https only.</translation>
    </message>
    <message>
        <source>Папка загрузок %1 не создаётся.</source>
        <translation>The download folder %1 cannot be made.</translation>
    </message>
    <message>
        <source>%1: SHA-256 полученного файла %2 не тот, что в index.json (%3); файл не принят.</source>
        <translation>%1: the SHA-256 of the file received, %2, is not the one in index.json (%3); the file is refused.</translation>
    </message>
    <message>
        <source>%1 не годный файл прошивки (CRC-32 или структура): не принят.</source>
        <translation>%1 is no usable firmware file (CRC-32 or structure): refused.</translation>
    </message>
    <message>
        <source>%1 — прошивка %2 %3, а index.json называет %4 %5: не принят.</source>
        <translation>%1 is firmware %2 %3, but index.json names %4 %5: refused.</translation>
    </message>
    <message>
        <source>%1: файлы ленты принимаются только с верной подписью доверенного ключа (%2).</source>
        <translation>%1: files of the feed are taken only with a good signature by a trusted key (%2).</translation>
    </message>
    <message>
        <source>В библиотеку прошивок файл не сохранен: %1</source>
        <translation>The file was not kept in the firmware library: %1</translation>
    </message>
    <message>
        <source>Журнал не записан: %1</source>
        <translation>The journal was not written: %1</translation>
    </message>
</context>
<context>
    <name>FeedHttp</name>
    <message>
        <source>остановлено</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>%1: сервер не успел ответить в отведённое время</source>
        <translation>%1: the server did not answer in the time allowed</translation>
    </message>
    <message>
        <source>%1: нет ответа %2 с</source>
        <translation>%1: no answer for %2 s</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: сервер ответил %2</source>
        <translation>%1: the server answered %2</translation>
    </message>
    <message>
        <source>%1 больше %2 байт: не читается</source>
        <translation>%1 is larger than %2 bytes: not read</translation>
    </message>
    <message>
        <source>%1 больше %2 байт, указанных в index.json</source>
        <translation>%1 is larger than the %2 bytes index.json gives</translation>
    </message>
    <message>
        <source>%1: получено %2 из %3 байт; продолжится в следующий раз</source>
        <translation>%1: %2 of %3 bytes received; it goes on next time</translation>
    </message>
</context>
<context>
    <name>FeedIndex</name>
    <message>
        <source>index.json не документ JSON: %1</source>
        <translation>index.json is no JSON document: %1</translation>
    </message>
    <message>
        <source>в index.json нет serial (целое число), expires (дата RFC 3339) или списка firmware</source>
        <translation>index.json has no serial (a whole number), expires (an RFC 3339 time) or firmware list</translation>
    </message>
</context>
<context>
    <name>FeedScheduler</name>
    <message>
        <source>Лента прошивок прочитана: %1</source>
        <translation>Firmware feed read: %1</translation>
    </message>
    <message>
        <source>Лента прошивок ещё не прочитана</source>
        <translation>Firmware feed not read yet</translation>
    </message>
</context>
<context>
    <name>FeedSettings</name>
    <message>
        <source>В %1 feed = «%2»: ожидается адрес http:// или https://; лента не читается.</source>
        <translation>In %1 feed = &quot;%2&quot;: an http:// or https:// address is expected; the feed is not read.</translation>
    </message>
</context>
<context>
    <name>FeedUpdate</name>
    <message>
        <source>Лента прошивок не настроена: feed = АДРЕС в разделе [firmware] файла programmer.conf.</source>
        <translation>No firmware feed is configured: feed = ADDRESS under [firmware] in programmer.conf.</translation>
    </message>
    <message>
        <source>Сертификат центра сертификации %1 (feed-ca) не читается: лента не читается.</source>
        <translation>The certificate authority %1 (feed-ca) cannot be read: the feed is not read.</translation>
    </message>
    <message>
        <source>index.json без подписи (нет index.json.minisig): лента не принята.</source>
        <translation>index.json is not signed (no index.json.minisig): the feed is refused.</translation>
    </message>
    <message>
        <source>index.json ленты не читается: %1</source>
        <translation>The feed&apos;s index.json cannot be read: %1</translation>
    </message>
    <message>
        <source>index.json с номером %1 старше уже принятого (%2): это повтор старой ленты, она не принята.</source>
        <translation>index.json with serial %1 is older than the one accepted before (%2): an old feed played back, refused.</translation>
    </message>
    <message>
        <source>index.json ленты просрочен (действовал до %1): новых файлов нет.</source>
        <translation>The feed&apos;s index.json has expired (it held until %1): nothing new is taken.</translation>
    </message>
    <message>
        <source>Лента прошивок уже читается (%1, процесс %2): файлы, которые она принесёт, появятся в библиотеке. Повторите позже.</source>
        <translation>The firmware feed is being read already (%1, process %2): the files it brings will appear in the library. Try again later.</translation>
    </message>
    <message>
        <source>другая программа</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>Лента прошивок уже читается другой программой: файлы, которые она принесёт, появятся в библиотеке. Повторите позже.</source>
        <translation>The firmware feed is being read by another program already: the files it brings will appear in the library. Try again later.</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>папка</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>символьная ссылка</source>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>именованный канал (FIFO)</source>
        <translation>a named pipe (FIFO)</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>символьное устройство</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>блочное устройство</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>особый файл</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>%1 — %2, а не обычный файл: заменяется только обычный файл.</source>
        <translation>%1 is %2, not a regular file: only a regular file is replaced.</translation>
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
        <source>--each и --all записывают указанный файл: без --latest и --resume.</source>
        <translation>--each and --all write the file given: not with --latest or --resume.</translation>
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
        <source>В библиотеку прошивок файл не сохранен: %1</source>
        <translation>The file was not kept in the firmware library: %1</translation>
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
        <source>В библиотеке прошивок нет файлов (папки: %1).</source>
        <translation>The firmware library has no files (folders: %1).</translation>
    </message>
    <message>
        <source>В библиотеке прошивок нет файлов для %1 (папки: %2).</source>
        <translation>The firmware library has no files for %1 (folders: %2).</translation>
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
        <source>Файла %1 прерванной записи (SHA-256 %2) нет в библиотеке прошивок; файл с другим содержимым не записывается: запишите этот файл командой tarsvind-cli flash ФАЙЛ.</source>
        <translation>File %1 of the cut-off write (SHA-256 %2) is not in the firmware library; a file with other content is not written: write that file with tarsvind-cli flash FILE.</translation>
    </message>
    <message>
        <source>--latest записывает только более новую прошивку: без %1.</source>
        <translation>--latest writes only newer firmware: not with %1.</translation>
    </message>
    <message>
        <source>В библиотеке прошивок есть файлы для %1, но подпись ни одного не позволяет записать его (signatures = %2). Новейший, %3: %4</source>
        <translation>The firmware library has files for %1, but the signature of none of them lets it be written (signatures = %2). The newest, %3: %4</translation>
    </message>
    <message>
        <source>Файл %1 прерванной записи есть в библиотеке прошивок, но он больше не подписан ключом %2, которым была подписана та запись (подпись не сохранилась в библиотеке, удалена или заменена, или ключ отозван или больше не доверенный): он не записывается. Запишите подписанный файл командой tarsvind-cli flash ФАЙЛ.</source>
        <translation>File %1 of the cut write is in the firmware library, but it is no longer signed by key %2, which signed that write (the signature not kept in the library, removed or replaced, or the key withdrawn or no longer trusted): it is not written. Write a signed file with tarsvind-cli flash FILE.</translation>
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
    <message>
        <source>В библиотеке прошивок нет свободного имени для файла</source>
        <translation>The firmware library has no free name left for the file</translation>
    </message>
</context>
<context>
    <name>FirmwareSignature</name>
    <message>
        <source>Подписано: %1 (ключ %2)</source>
        <translation>Signed by %1 (key %2)</translation>
    </message>
    <message>
        <source>Без подписи</source>
        <translation>Unsigned</translation>
    </message>
    <message>
        <source>Подпись неверна</source>
        <translation>Bad signature</translation>
    </message>
    <message>
        <source>Подпись ключом %1, которому нет доверия</source>
        <translation>Signed by key %1, which is not trusted</translation>
    </message>
    <message>
        <source>Подпись отозванным ключом %1</source>
        <translation>Signed by withdrawn key %1</translation>
    </message>
    <message>
        <source>Подпись относится к другому файлу</source>
        <translation>Signature of another file</translation>
    </message>
    <message>
        <source>Файл прошивки не подписан, а на этом рабочем месте записываются только подписанные файлы. Возьмите файл вместе с его подписью (.minisig) у поставщика или в отделе качества.</source>
        <translation>The firmware file is not signed, and this bench writes signed files only. Get the file together with its signature (.minisig) from the vendor or your quality department.</translation>
    </message>
    <message>
        <source>Подпись файла прошивки неверна: файл изменен после подписи или подпись повреждена. Такой файл не записывается; возьмите файл и подпись заново из надежного источника.</source>
        <translation>The firmware file&apos;s signature does not hold: the file was changed after it was signed, or the signature is damaged. Such a file is not written; get the file and its signature again from a trusted source.</translation>
    </message>
    <message>
        <source>Файл подписан ключом %1, которому это рабочее место не доверяет. Доверенные ключи задает администратор (trusted-keys в настройках системы).</source>
        <translation>The file is signed by key %1, which this bench does not trust. The administrator sets the trusted keys (trusted-keys in the system&apos;s configuration).</translation>
    </message>
    <message>
        <source>Файл подписан ключом %1, который отозван. Такой файл не записывается; возьмите файл, подписанный действующим ключом.</source>
        <translation>The file is signed by key %1, which has been withdrawn. Such a file is not written; get a file signed by a key in force.</translation>
    </message>
    <message>
        <source>Подпись (ключ %1) сделана для другого файла: ее комментарий «%2» не называет идентификатор и версию этого файла. Такой файл не записывается.</source>
        <translation>The signature (key %1) was made for another file: its comment “%2” does not name this file&apos;s identifier and version. Such a file is not written.</translation>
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
    <message>
        <source>Файла %1 с содержимым этой записи (SHA-256 %2) нет в библиотеке прошивок; файл с другим содержимым записан не будет. Выберите этот файл кнопкой «Выбор файла прошивки» и запишите снова.</source>
        <translation>The firmware library has no file %1 with the content of this write (SHA-256 %2); a file with other content will not be written. Choose that file with “Firmware file” and write it again.</translation>
    </message>
    <message>
        <source>Модуль не ответил после записи: его версия прошивки не проверена.</source>
        <translation>The module did not answer after the write: its firmware version was not checked.</translation>
    </message>
    <message>
        <source>Файл %1 этой записи есть в библиотеке прошивок, но он больше не подписан ключом %2, которым была подписана прерванная запись: он записан не будет. Выберите подписанный файл кнопкой «Выбор файла прошивки».</source>
        <translation>File %1 of this write is in the firmware library, but it is no longer signed by key %2, which signed the cut write: it will not be written. Choose a signed file with “Choose firmware file”.</translation>
    </message>
    <message>
        <source>Файл не подписан: нельзя проверить, что его выпустил поставщик или одобрил ваш отдел качества.</source>
        <translation>The file is not signed: there is no telling that the vendor released it or your quality department approved it.</translation>
    </message>
    <message>
        <source>без подписи</source>
        <translation>unsigned</translation>
    </message>
    <message>
        <source>подпись не проверена</source>
        <translation>signature not checked</translation>
    </message>
    <message>
        <source>подпись ключом %1</source>
        <translation>signed with key %1</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateCommand</name>
    <message>
        <source>из ленты %1</source>
        <translation>from the feed %1</translation>
    </message>
    <message>
        <source>Лента прошивок прочитана: %1</source>
        <translation>Firmware feed read: %1</translation>
    </message>
    <message>
        <source>Лента прошивок ещё ни разу не прочитана.</source>
        <translation>The firmware feed has never been read.</translation>
    </message>
    <message>
        <source>Получена прошивка %1 %2: %3</source>
        <translation>Firmware %1 %2 received: %3</translation>
    </message>
    <message>
        <source>Прошивка %1 %2 уже в библиотеке: %3</source>
        <translation>Firmware %1 %2 is in the library already: %3</translation>
    </message>
    <message>
        <source>Прошивка %1 %2 не получена (%3): %4</source>
        <translation>Firmware %1 %2 not received (%3): %4</translation>
    </message>
    <message>
        <source>Лента прошивок: %1</source>
        <translation>Firmware feed: %1</translation>
    </message>
    <message>
        <source>Новых прошивок нет.</source>
        <translation>No new firmware.</translation>
    </message>
    <message>
        <source>Получено файлов: %1, не получено: %2</source>
        <translation>Files received: %1, not received: %2</translation>
    </message>
</context>
<context>
    <name>FirmwareVerdict</name>
    <message>
        <source>Файл %1 слишком велик для файла прошивки: %2 байт</source>
        <translation>File %1 is too large for a firmware file: %2 bytes</translation>
    </message>
    <message>
        <source>Файл %1 не читается: %2</source>
        <translation>File %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Файл поврежден: это не файл прошивки или он обрезан.</source>
        <translation>The file is damaged: it is no firmware file, or it is cut short.</translation>
    </message>
</context>
<context>
    <name>FlashAll</name>
    <message>
        <source>Модуль не подключен.</source>
        <translation>No module connected.</translation>
    </message>
    <message>
        <source>Записать прошивку %1 (версия %2) во все модули на шине (%3): %4?</source>
        <translation>Write firmware %1 (version %2) to every module on the bus (%3): %4?</translation>
    </message>
    <message>
        <source>записан</source>
        <translation>written</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>остановлен</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>прошит, шаблон не применён</source>
        <translation>flashed, preset not applied</translation>
    </message>
</context>
<context>
    <name>FlashEach</name>
    <message>
        <source>Запись прошивки %1</source>
        <translation>Writing firmware %1</translation>
    </message>
    <message>
        <source>Записывать прошивку %1 в каждый подключаемый модуль?</source>
        <translation>Write firmware %1 to every module connected?</translation>
    </message>
    <message>
        <source>Подключайте модули по одному; закончить: Ctrl+C.</source>
        <translation>Connect the modules one at a time; to finish: Ctrl+C.</translation>
    </message>
    <message>
        <source>Ожидание следующего модуля…</source>
        <translation>Waiting for the next module…</translation>
    </message>
    <message>
        <source>попытка %1</source>
        <translation>attempt %1</translation>
    </message>
    <message>
        <source>На шине несколько модулей (%1): они будут записаны по очереди, один за другим.</source>
        <translation>Several modules on the bus (%1): they are written in turn, one after the other.</translation>
    </message>
    <message>
        <source>В файле прошивки %1 нет базы автомобилей: запись сотрёт базу каждого модуля, и автомобиля %2 из шаблона «%3» в модулях не будет. Ни один модуль не прошит.</source>
        <translation>The firmware file %1 has no car database: the write erases every module&apos;s, and car %2 of the preset “%3” will not be in the modules. No module is flashed.</translation>
    </message>
</context>
<context>
    <name>IndexSignature</name>
    <message>
        <source>index.json.minisig не подпись minisign: лента не принята.</source>
        <translation>index.json.minisig is no minisign signature: the feed is refused.</translation>
    </message>
    <message>
        <source>index.json подписан отозванным ключом %1: лента не принята.</source>
        <translation>index.json is signed by the withdrawn key %1: the feed is refused.</translation>
    </message>
    <message>
        <source>index.json подписан ключом %1, которому этот стенд не доверяет: лента не принята. Доверенные ключи: папка trusted-keys конфигурации.</source>
        <translation>index.json is signed by key %1, which this bench does not trust: the feed is refused. Trusted keys: the configuration&apos;s trusted-keys folder.</translation>
    </message>
    <message>
        <source>Подпись index.json ключом %1 не сходится: файл изменён после подписи; лента не принята.</source>
        <translation>The signature of index.json by key %1 does not hold: the file was changed after signing; the feed is refused.</translation>
    </message>
</context>
<context>
    <name>InterruptWatch</name>
    <message>
        <source>Прервано: модуль больше не будет записываться; запись, которая уже идёт, будет завершена.</source>
        <translation>Interrupted: nothing more will be written to the module; a write already under way will be finished.</translation>
    </message>
    <message>
        <source>Остановлено сигналом (код %1): то, что уже шло, завершено, как сказано выше; больше ничего не сделано.</source>
        <translation>Stopped by a signal (status %1): what was under way was finished, as told above; nothing more was done.</translation>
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
    <name>LineArrivals</name>
    <message>
        <source>запись начнётся, когда %1 с не будет новых модулей</source>
        <translation>writing starts once no new module has come for %1 s</translation>
    </message>
    <message>
        <source>Ожидание модулей… (закончить: Ctrl+C)</source>
        <translation>Waiting for modules… (to end: Ctrl+C)</translation>
    </message>
    <message>
        <source>Модулей на шине: %1; %2.</source>
        <translation>Modules on the bus: %1; %2.</translation>
    </message>
    <message>
        <source>Подключен модуль %1 (всего %2); %3.</source>
        <translation>Module %1 connected (%2 in all); %3.</translation>
    </message>
</context>
<context>
    <name>LineJob</name>
    <message>
        <source>успешно</source>
        <translation>done</translation>
    </message>
    <message>
        <source>ошибка: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>Модуль %1 уже прошит в этом сеансе: отключите его.</source>
        <translation>Module %1 is already flashed in this run: disconnect it.</translation>
    </message>
    <message>
        <source>Прошивка не записана.</source>
        <translation>Firmware not written.</translation>
    </message>
    <message>
        <source>модуль не ответил после записи: версия не проверена</source>
        <translation>the module did not answer after the write: version not checked</translation>
    </message>
    <message>
        <source>страница настроек была стёрта или повреждена: записана заново</source>
        <translation>the settings page was erased or damaged: written anew</translation>
    </message>
</context>
<context>
    <name>LineResults</name>
    <message>
        <source>Записано: %1%2</source>
        <translation>Written: %1%2</translation>
    </message>
    <message>
        <source>Не записано: %1</source>
        <translation>Not written: %1</translation>
    </message>
    <message>
        <source>Прошито, шаблон не применён: %1</source>
        <translation>Flashed, preset not applied: %1</translation>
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
        <source>Модуль с серийным номером %1 не подключен.</source>
        <translation>No module with serial number %1 is connected.</translation>
    </message>
    <message>
        <source>Подключено несколько модулей (%1): выберите один параметром --serial или --path (список: tarsvind-cli list).</source>
        <translation>Several modules are connected (%1): choose one with --serial or --path (list: tarsvind-cli list).</translation>
    </message>
    <message>
        <source>Ожидание модуля %1… (отмена: Ctrl+C)</source>
        <translation>Waiting for module %1… (to cancel: Ctrl+C)</translation>
    </message>
    <message>
        <source>Ожидание модуля… (отмена: Ctrl+C)</source>
        <translation>Waiting for a module… (to cancel: Ctrl+C)</translation>
    </message>
    <message>
        <source>Ожидание модуля остановлено: модуль не подключили.</source>
        <translation>Waiting for a module stopped: no module was plugged in.</translation>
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
        <source>Резервная копия не сделана: у модуля нет страницы настроек, которую можно сохранить.</source>
        <translation>No backup was taken: the module has no settings page that can be kept.</translation>
    </message>
    <message>
        <source>Запишите страницу заново: tarsvind-cli set --car НОМЕР (список автомобилей: tarsvind-cli cars), затем повторите восстановление.</source>
        <translation>Write the page anew: tarsvind-cli set --car NUMBER (the cars: tarsvind-cli cars), then restore again.</translation>
    </message>
    <message>
        <source>Страница настроек модуля повреждена или стёрта. Запишите её заново: tarsvind-cli set --car НОМЕР (список автомобилей: tarsvind-cli cars).</source>
        <translation>The module&apos;s settings page is damaged or erased. Write it anew: tarsvind-cli set --car NUMBER (the cars: tarsvind-cli cars).</translation>
    </message>
    <message>
        <source>статус: %1</source>
        <translation>status: %1</translation>
    </message>
    <message>
        <source>управление: %1</source>
        <translation>control: %1</translation>
    </message>
    <message>
        <source>Страница настроек модуля повреждена или стёрта: чтобы записать её заново, укажите автомобиль (--car или --car-name; список: tarsvind-cli cars).</source>
        <translation>The module&apos;s settings page is damaged or erased: to write it anew, name the car (--car or --car-name; the cars: tarsvind-cli cars).</translation>
    </message>
    <message>
        <source>Страница настроек модуля повреждена или стёрта: она будет записана заново — автомобиль %1, настройки по умолчанию и указанные изменения.</source>
        <translation>The module&apos;s settings page is damaged or erased: it is written anew with car %1, the default settings and the changes asked for.</translation>
    </message>
    <message>
        <source>Модуль не ответил после записи: его версия прошивки не проверена.</source>
        <translation>The module did not answer after the write: its firmware version was not checked.</translation>
    </message>
    <message>
        <source>Прошивка не подтверждена: %1 -&gt; %2, у файла версия %3</source>
        <translation>Firmware not confirmed: %1 -&gt; %2, the file&apos;s version is %3</translation>
    </message>
    <message>
        <source>Резервная копия не записана.</source>
        <translation>The backup was not written.</translation>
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
    <name>OutputFile</name>
    <message>
        <source>Папки %1 нет: папки не создаются.</source>
        <translation>Folder %1 does not exist: folders are not created.</translation>
    </message>
    <message>
        <source>%1 — папка, а не файл.</source>
        <translation>%1 is a folder, not a file.</translation>
    </message>
    <message>
        <source>Файл %1 уже есть. Заменить его?</source>
        <translation>File %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>Файл не заменён.</source>
        <translation>The file was not replaced.</translation>
    </message>
    <message>
        <source>Файл %1 защищён от записи: он не заменяется.</source>
        <translation>The file %1 is write-protected: it is not replaced.</translation>
    </message>
</context>
<context>
    <name>PresetCommands</name>
    <message>
        <source>Команде preset нужно действие: list, save, rename, delete, export, import.</source>
        <translation>The command preset needs an action: list, save, rename, delete, export, import.</translation>
    </message>
    <message>
        <source>preset %1: аргументов нужно %2.</source>
        <translation>preset %1: it takes %2 arguments.</translation>
    </message>
    <message>
        <source>Неизвестное действие preset: %1</source>
        <translation>Unknown preset action: %1</translation>
    </message>
    <message>
        <source>Пропущен файл шаблона %1</source>
        <translation>Preset file skipped: %1</translation>
    </message>
    <message>
        <source>Шаблон «%1» удалён.</source>
        <translation>Preset “%1” deleted.</translation>
    </message>
    <message>
        <source> (заменить: --replace)</source>
        <translation> (to replace it: --replace)</translation>
    </message>
    <message>
        <source>Шаблон «%1» добавлен: %2</source>
        <translation>Preset “%1” added: %2</translation>
    </message>
    <message>
        <source>Шаблоны не прочитаны: %1</source>
        <translation>Presets not read: %1</translation>
    </message>
    <message>
        <source>Шаблон не выгружен.</source>
        <translation>The preset was not exported.</translation>
    </message>
    <message>
        <source>%1	автомобиль %2	включено %3 из 14</source>
        <translation>%1	car %2	%3 of 14 on</translation>
    </message>
    <message>
        <source>Шаблон «%1» сохранён: автомобиль %2, включено %3 из 14
%4</source>
        <translation>Preset “%1” saved: car %2, %3 of 14 on
%4</translation>
    </message>
    <message>
        <source>настройки не записаны (%1)</source>
        <translation>the settings were not written (%1)</translation>
    </message>
    <message>
        <source>модуль после записи прошивки отказывает в доступе к настройкам, они не записаны.</source>
        <translation>after the firmware write the module refuses access to its settings; they were not written.</translation>
    </message>
    <message>
        <source>Прошивка записана, шаблон «%1» не применён: %2</source>
        <translation>Firmware written, preset “%1” not applied: %2</translation>
    </message>
    <message>
        <source>Примените его, когда модуль будет готов: tarsvind-cli set --preset &quot;%1&quot; --serial %2</source>
        <translation>Apply it once the module is ready: tarsvind-cli set --preset &quot;%1&quot; --serial %2</translation>
    </message>
</context>
<context>
    <name>PresetFormat</name>
    <message>
        <source>Файл шаблона повреждён или неполон</source>
        <translation>The preset file is damaged or incomplete</translation>
    </message>
    <message>
        <source>Файл не является шаблоном настроек</source>
        <translation>The file is not a settings preset</translation>
    </message>
    <message>
        <source>Шаблон создан более новой версией программы</source>
        <translation>The preset was made by a newer version of the program</translation>
    </message>
    <message>
        <source>Невозможно открыть файл шаблона</source>
        <translation>Cannot open the preset file</translation>
    </message>
    <message>
        <source>Невозможно сохранить шаблон</source>
        <translation>Cannot save the preset</translation>
    </message>
    <message>
        <source>Название шаблона пустое</source>
        <translation>The preset&apos;s name is empty</translation>
    </message>
    <message>
        <source>Название шаблона длиннее %1 знаков</source>
        <translation>The preset&apos;s name is longer than %1 characters</translation>
    </message>
    <message>
        <source>В названии шаблона не может быть перевода строки</source>
        <translation>A preset&apos;s name cannot hold a line break</translation>
    </message>
    <message>
        <source>В названии шаблона не может быть табуляции и других управляющих знаков</source>
        <translation>A preset name cannot contain a tab or other control characters</translation>
    </message>
</context>
<context>
    <name>PresetPlan</name>
    <message>
        <source>Автомобиля %1 «%2» из шаблона «%3» нет в базе модуля: шаблон не применён.</source>
        <translation>Car %1 “%2” of the preset “%3” is not in the module&apos;s database: the preset was not applied.</translation>
    </message>
    <message>
        <source>Автомобиль «%1» не поддерживает, оставлено как в модуле: %2</source>
        <translation>Not offered by “%1”, left as the module holds them: %2</translation>
    </message>
    <message>
        <source>«%1» (%2)</source>
        <translation>“%1” (%2)</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1: %2 → %3</translation>
    </message>
    <message>
        <source> (автомобиль не поддерживает)</source>
        <translation> (not offered by the car)</translation>
    </message>
    <message>
        <source>вкл.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выкл.</source>
        <translation>off</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Автомобиль: %1 → %2</source>
        <translation>Car: %1 → %2</translation>
    </message>
    <message>
        <source>Автомобиль: %1</source>
        <translation>Car: %1</translation>
    </message>
</context>
<context>
    <name>PresetSetup</name>
    <message>
        <source>Шаблон применён, проверено чтением.</source>
        <translation>Preset applied, verified by reading back.</translation>
    </message>
    <message>
        <source>Модуль уже настроен по шаблону: запись не нужна.</source>
        <translation>The module already holds the preset: nothing to write.</translation>
    </message>
    <message>
        <source>Настройки этого модуля не читаются: шаблон не применён.</source>
        <translation>This module&apos;s settings cannot be read: the preset was not applied.</translation>
    </message>
    <message>
        <source>Страница настроек модуля была повреждена или стёрта: записана заново — настройки по умолчанию и шаблон.</source>
        <translation>The module&apos;s settings page was damaged or erased: written anew, the defaults and the preset.</translation>
    </message>
    <message>
        <source>В файле прошивки нет базы автомобилей: запись прошивки сотрёт базу модуля вместе с внешней флеш-памятью, и автомобиля %1 из шаблона «%2» в модуле не будет. Шаблон не применён.</source>
        <translation>The firmware file has no car database: the firmware write erases the module&apos;s with the outer flash, and car %1 of the preset “%2” will not be in the module. Preset not applied.</translation>
    </message>
    <message>
        <source>Автомобиля %1 из шаблона «%2» нет в базе автомобилей файла прошивки: шаблон не применён.</source>
        <translation>Car %1 of the preset “%2” is not in the firmware file&apos;s car database: preset not applied.</translation>
    </message>
    <message>
        <source>В модуле нет базы автомобилей.</source>
        <translation>The module has no car database.</translation>
    </message>
</context>
<context>
    <name>PresetStore</name>
    <message>
        <source>Шаблона «%1» нет (список: tarsvind-cli preset list)</source>
        <translation>There is no preset “%1” (list: tarsvind-cli preset list)</translation>
    </message>
    <message>
        <source>Шаблон «%1» уже есть</source>
        <translation>A preset “%1” exists already</translation>
    </message>
    <message>
        <source>Невозможно сохранить шаблон</source>
        <translation>Cannot save the preset</translation>
    </message>
    <message>
        <source>Невозможно удалить шаблон</source>
        <translation>Cannot delete the preset</translation>
    </message>
</context>
<context>
    <name>RecordCommands</name>
    <message>
        <source>База данных журнала недоступна: %1</source>
        <translation>The log database is unavailable: %1</translation>
    </message>
    <message>
        <source>База данных журнала не задана: TARSVIND_RECORD_URL или url в разделе [record] файла %1.</source>
        <translation>No log database set: TARSVIND_RECORD_URL or url under [record] in the file %1.</translation>
    </message>
    <message>
        <source>никогда</source>
        <translation>never</translation>
    </message>
    <message>
        <source>База данных: %1
</source>
        <translation>Database: %1
</translation>
    </message>
    <message>
        <source>Подключение: есть, строк в базе: %1
</source>
        <translation>Connection: yes, rows in the database: %1
</translation>
    </message>
    <message>
        <source>Подключение: нет (%1)
</source>
        <translation>Connection: no (%1)
</translation>
    </message>
    <message>
        <source>Станция: %1
</source>
        <translation>Station: %1
</translation>
    </message>
    <message>
        <source>Ждут отправки: %1
</source>
        <translation>Waiting to be sent: %1
</translation>
    </message>
    <message>
        <source>В базе данных журнала нет модуля с серийным номером %1, чьи настройки известны (список: tarsvind-cli history --record).</source>
        <translation>The log database has no module with serial number %1 whose settings are known (list: tarsvind-cli history --record).</translation>
    </message>
    <message>
        <source>сервер не ответил за %1 с</source>
        <translation>the server did not answer within %1 s</translation>
    </message>
    <message>
        <source>Строка подключения к базе данных журнала не принята: %1</source>
        <translation>The connection string of the log database is not accepted: %1</translation>
    </message>
    <message>
        <source>Подключение: есть, таблиц журнала в базе ещё нет
</source>
        <translation>Connection: yes, the database has no log tables yet
</translation>
    </message>
    <message>
        <source>Подключение: есть, но чтение не удалось (%1)
</source>
        <translation>Connection: yes, but reading failed (%1)
</translation>
    </message>
    <message>
        <source>Отложено (сервер не принял): %1
</source>
        <translation>Set aside (refused by the server): %1
</translation>
    </message>
    <message>
        <source>Не прочитан: %1
</source>
        <translation>Not read: %1
</translation>
    </message>
    <message>
        <source>Сохранено в базе с этой машины этой учётной записью: %1, последняя отправка: %2
</source>
        <translation>Stored in the database from this machine by this account: %1, last sending: %2
</translation>
    </message>
    <message>
        <source>. Ждут отправки: %1</source>
        <translation>. Waiting to be sent: %1</translation>
    </message>
    <message>
        <source>Сохранено в базе данных журнала: %1 новых строк, уже были там: %2, отложено (сервер не принял): %3, ждут отправки: %4</source>
        <translation>Stored in the log database: %1 new lines, already there: %2, set aside (refused by the server): %3, waiting to be sent: %4</translation>
    </message>
</context>
<context>
    <name>RecordSchema</name>
    <message>
        <source>база данных версии %1 новее этой программы (%2): обновите программу</source>
        <translation>the database is at version %1, newer than this program (%2): update the program</translation>
    </message>
</context>
<context>
    <name>RecordWorker</name>
    <message>
        <source>Запись в базу данных не удалась: %1. Строки журнала отправятся позже.</source>
        <translation>Writing to the log database failed: %1. The log lines will be sent later.</translation>
    </message>
    <message>
        <source>Запись в базу данных не ведётся: нет драйвера Qt для PostgreSQL (пакет libqt6sql6-psql). Журнал ведётся, как всегда.</source>
        <translation>Nothing is written to the log database: Qt&apos;s PostgreSQL driver is missing (package libqt6sql6-psql). The log is kept as always.</translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>В журнале нет модуля с серийным номером %1, чьи настройки известны (список: tarsvind-cli history).</source>
        <translation>The log holds no module with serial number %1 whose settings are known (list: tarsvind-cli history).</translation>
    </message>
    <message>
        <source>Отчёт не записан.</source>
        <translation>The report was not written.</translation>
    </message>
    <message>
        <source>Отчёт не записан: %1</source>
        <translation>Report not written: %1</translation>
    </message>
</context>
<context>
    <name>ReportHtml</name>
    <message>
        <source>Отчёт об установке модуля Tarsvind CAN Телематика</source>
        <translation>Tarsvind CAN Telematics module installation report</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Идентификатор модуля</source>
        <translation>Module identifier</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Версия прошивки</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Автомобиль (база модуля)</source>
        <translation>Car (module database)</translation>
    </message>
    <message>
        <source>Автомобиль до работ</source>
        <translation>Car before the job</translation>
    </message>
    <message>
        <source>Настройки модуля</source>
        <translation>Module settings</translation>
    </message>
    <message>
        <source>«До работ» — страница настроек из резервной копии, сделанной перед первой записью в модуль в день работ: %1</source>
        <translation>“Before” is the settings page of the backup taken before the first write to the module on the day of the job: %1</translation>
    </message>
    <message>
        <source>без файла</source>
        <translation>no file</translation>
    </message>
    <message>
        <source>Записей в модуль в журнале нет: изменения не показаны.</source>
        <translation>The log holds no writes to the module: no changes are shown.</translation>
    </message>
    <message>
        <source>Работы выполнил</source>
        <translation>Work done by</translation>
    </message>
    <message>
        <source>Техник</source>
        <translation>Technician</translation>
    </message>
    <message>
        <source>Мастерская</source>
        <translation>Workshop</translation>
    </message>
    <message>
        <source>Автомобиль клиента</source>
        <translation>Customer&apos;s vehicle</translation>
    </message>
    <message>
        <source>Примечания</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Подпись</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Программатор Tarsvind CAN Телематика %1</source>
        <translation>Tarsvind CAN Telematics Programmer %1</translation>
    </message>
    <message>
        <source>вкл.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выкл.</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>До работ</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>изменено</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>the language code of the report page (the lang attribute)</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>Какие из настроек поддерживает автомобиль, не проверено: база автомобилей модуля не прочитана.</source>
        <translation>Which settings the car offers was not checked: the module&apos;s car database was not read.</translation>
    </message>
    <message>
        <source>Работы с модулем</source>
        <translation>Work on the module</translation>
    </message>
    <message>
        <source>не поддерживается автомобилем</source>
        <translation>not offered by the car</translation>
    </message>
    <message>
        <source>выполнено</source>
        <translation>done</translation>
    </message>
    <message>
        <source>не удалось</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>не закончено</source>
        <translation>not finished</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>Запись прошивки: %1 → %2</source>
        <translation>Firmware write: %1 → %2</translation>
    </message>
    <message>
        <source>, файл %1</source>
        <translation>, file %1</translation>
    </message>
    <message>
        <source>Восстановление настроек из резервной копии</source>
        <translation>Settings restored from a backup</translation>
    </message>
    <message>
        <source>Восстановление настроек из резервной копии %1</source>
        <translation>Settings restored from the backup %1</translation>
    </message>
    <message>
        <source>Запись настроек: автомобиль %1</source>
        <translation>Settings written: car %1</translation>
    </message>
    <message>
        <source>Запись настроек</source>
        <translation>Settings written</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Работа</source>
        <translation>Work</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>записано, модуль ещё не подтвердил версию</source>
        <translation>written; the module has not yet confirmed its version</translation>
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
        <source>Выберите автомобиль...</source>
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
    <message>
        <source>dd.MM.yyyy HH:mm:ss</source>
        <extracomment>The format of a date and time in boxes and lists (QDateTime::toString)</extracomment>
        <translation>yyyy-MM-dd HH:mm:ss</translation>
    </message>
    <message>
        <source>информация о модуле</source>
        <translation>module information</translation>
    </message>
    <message>
        <source>чтение настроек</source>
        <translation>settings read</translation>
    </message>
    <message>
        <source>резервная копия настроек</source>
        <translation>settings backup</translation>
    </message>
    <message>
        <source>Журнал операций не записан: %1</source>
        <translation>The operation log was not written: %1</translation>
    </message>
    <message>
        <source>Запись в модуль не начата: без строки журнала прерванную запись нельзя было бы распознать. Освободите место на диске или исправьте права на папку данных и повторите.</source>
        <translation>Nothing was written to the module: without its log line a write cut off could not be recognised. Free space on the disk or fix the permissions of the data folder and try again.</translation>
    </message>
    <message>
        <source>%1 (файл %2)</source>
        <translation>%1 (file %2)</translation>
    </message>
    <message>
        <source>Файл — для устройства %1, модуль — %2.</source>
        <translation>The file is for the device %1; the module is %2.</translation>
    </message>
    <message>
        <source>вкл.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выкл.</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Автомобиль: %1 → %2</source>
        <translation>Car: %1 → %2</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1: %2 → %3</translation>
    </message>
    <message>
        <source>Что изменилось в модуле:</source>
        <translation>What changed in the module:</translation>
    </message>
    <message>
        <source>Без резервной копии модуль не записан. Файловая система папки данных отказала в записи файла (она только для чтения или не позволяет этой операции): перенесите папку данных на другую файловую систему или смонтируйте её для записи и повторите.</source>
        <translation>Without a backup the module is not written. The data folder&apos;s file system refused to write the file (it is read-only or does not allow this operation): move the data folder to another file system or mount it for writing, and try again.</translation>
    </message>
    <message>
        <source>прошивка из ленты</source>
        <translation>firmware from the feed</translation>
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
    <name>SettingsEnabling</name>
    <message>
        <source>Выберите автомобиль: от него зависит, какие настройки доступны.</source>
        <translation>Choose the car: which settings are available depends on it.</translation>
    </message>
    <message>
        <source>Центрального замка в базе для «%1» нет: замок управляется через штатную сигнализацию.</source>
        <translation>The database gives “%1” no central locking: the locks are worked through the factory alarm.</translation>
    </message>
    <message>
        <source>Автомобиль «%1» не поддерживает эту функцию: настройка для него не действует и не меняется.</source>
        <translation>“%1” does not support this function: the setting has no effect on it and is not changed.</translation>
    </message>
    <message>
        <source>Примечание базы автомобилей: %1</source>
        <translation>Note of the car database: %1</translation>
    </message>
</context>
<context>
    <name>SettingsFlow</name>
    <message>
        <source>Выбранные автомобиль и настройки не потеряны: когда модуль %1 снова будет подключен, откройте «Настройки» — они будут на панели, останется нажать «Сохранить».</source>
        <translation>The chosen car and settings are not lost: when the module %1 is connected again, open “Settings”: they will be on the panel, and only “Save” is left to press.</translation>
    </message>
    <message>
        <source>Выбранные автомобиль и настройки остались на панели; нажмите «Сохранить» еще раз.</source>
        <translation>The chosen car and settings are still on the panel; press “Save” again.</translation>
    </message>
    <message>
        <source>Прочитать настройки модуля после ошибки не удалось: неизвестно, изменились ли они.</source>
        <translation>The module&apos;s settings could not be read back after the error: it is not known whether they changed.</translation>
    </message>
    <message>
        <source>Модуль не изменен: прочитанные из него настройки те же, что до записи.</source>
        <translation>The module was not changed: the settings read back from it are those it held before the write.</translation>
    </message>
    <message>
        <source>Настройки в модуле изменились, но не совпадают с выбранными: запись прервана.</source>
        <translation>The module&apos;s settings changed but do not match the ones chosen: the write was cut short.</translation>
    </message>
</context>
<context>
    <name>ShiftHtml</name>
    <message>
        <source>Сводка смены: запись модулей Tarsvind CAN Телематика</source>
        <translation>Shift report: Tarsvind CAN Telematics module writes</translation>
    </message>
    <message>
        <source>прервана</source>
        <translation>cut off</translation>
    </message>
    <message>
        <source>отказ до записи</source>
        <translation>refused before writing</translation>
    </message>
    <message>
        <source>не удалась</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>запись прошивки</source>
        <translation>firmware write</translation>
    </message>
    <message>
        <source>восстановление настроек</source>
        <translation>settings restore</translation>
    </message>
    <message>
        <source>запись настроек</source>
        <translation>settings save</translation>
    </message>
    <message>
        <source>модулей записано</source>
        <translation>modules written</translation>
    </message>
    <message>
        <source>с первой попытки</source>
        <translation>at the first attempt</translation>
    </message>
    <message>
        <source>записей не удалось</source>
        <translation>writes failed</translation>
    </message>
    <message>
        <source>станций</source>
        <translation>stations</translation>
    </message>
    <message>
        <source> и ещё %1</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>Что</source>
        <translation>What</translation>
    </message>
    <message>
        <source>Работа</source>
        <translation>Work</translation>
    </message>
    <message>
        <source>Станция</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Сколько</source>
        <translation>How many</translation>
    </message>
    <message>
        <source>Модули</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>Идентификатор</source>
        <translation>Identifier</translation>
    </message>
    <message>
        <source>Версия прошивки</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Модулей</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Writes</translation>
    </message>
    <message>
        <source>Медиана, с</source>
        <translation>Median, s</translation>
    </message>
    <message>
        <source>95-й процентиль, с</source>
        <translation>95th percentile, s</translation>
    </message>
    <message>
        <source>записано</source>
        <translation>written</translation>
    </message>
    <message>
        <source>не удалось</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>записей в час</source>
        <translation>writes per hour</translation>
    </message>
    <message>
        <source>с первой попытки, %</source>
        <translation>at the first attempt, %</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>the language code of the report page (the lang attribute)</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>Период: %1 — %2</source>
        <translation>Period: %1 to %2</translation>
    </message>
    <message>
        <source>, все станции</source>
        <translation>, every station</translation>
    </message>
    <message>
        <source>, станция %1</source>
        <translation>, station %1</translation>
    </message>
    <message>
        <source>За этот период в журнале нет записей в модули.</source>
        <translation>The log holds no writes to modules in this period.</translation>
    </message>
    <message>
        <source>Записи по часам и станциям</source>
        <translation>Writes per hour and station</translation>
    </message>
    <message>
        <source>Модули, записанные с первой попытки, по станциям</source>
        <translation>Modules written at the first attempt, per station</translation>
    </message>
    <message>
        <source>Отказы по видам</source>
        <translation>Failures by kind</translation>
    </message>
    <message>
        <source>Отказов не было.</source>
        <translation>There were no failures.</translation>
    </message>
    <message>
        <source>Записанные прошивки</source>
        <translation>Firmware written</translation>
    </message>
    <message>
        <source>Время записи</source>
        <translation>Write times</translation>
    </message>
    <message>
        <source>Программатор Tarsvind CAN Телематика %1</source>
        <translation>Tarsvind CAN Telematics Programmer %1</translation>
    </message>
</context>
<context>
    <name>ShiftReportCommand</name>
    <message>
        <source>За этот период в журнале нет записей в модули.</source>
        <translation>The log holds no writes to modules in this period.</translation>
    </message>
    <message>
        <source>Модулей записано: %1, с первой попытки: %2 из %3, записей не удалось: %4, станций: %5</source>
        <translation>Modules written: %1, at the first attempt: %2 of %3, writes failed: %4, stations: %5</translation>
    </message>
    <message>
        <source>Сводка не записана.</source>
        <translation>The shift report was not written.</translation>
    </message>
    <message>
        <source>Сводка не записана: %1</source>
        <translation>The shift report was not written: %1</translation>
    </message>
    <message>
        <source>Сводка не записана: PDF печатает браузер Chromium, а его на этой машине нет. Установите пакет chromium или укажите файл .html.</source>
        <translation>The shift report was not written: PDF is printed by the Chromium browser, and this machine has none. Install the chromium package or name an .html file.</translation>
    </message>
    <message>
        <source>браузер не напечатал страницу за %1 с</source>
        <translation>the browser did not print the page within %1 s</translation>
    </message>
    <message>
        <source>браузер выдал не PDF</source>
        <translation>the browser gave something that is not a PDF</translation>
    </message>
    <message>
        <source>браузер не напечатал страницу (%1)</source>
        <translation>the browser did not print the page (%1)</translation>
    </message>
    <message>
        <source>Сводка не записана: %1. Страница HTML пишется и без браузера.</source>
        <translation>The shift report was not written: %1. The HTML page is written without a browser.</translation>
    </message>
</context>
<context>
    <name>SignatureWords</name>
    <message>
        <source>Подпись: %1</source>
        <translation>Signature: %1</translation>
    </message>
    <message>
        <source>Файл %1 не подписан: его происхождение не проверено. Записывайте только файлы из надежного источника.</source>
        <translation>File %1 is not signed: where it comes from is not verified. Write only files from a trusted source.</translation>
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
<context>
    <name>TrustConfiguration</name>
    <message>
        <source>Файл %1 не является открытым ключом minisign: не учтен.</source>
        <translation>File %1 is not a minisign public key: not taken.</translation>
    </message>
    <message>
        <source>Список отозванных ключей %1 не читается: %2</source>
        <translation>The list of withdrawn keys %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>В списке отозванных ключей %1 строка «%2» не номер ключа.</source>
        <translation>In the list of withdrawn keys %1, the line “%2” is no key id.</translation>
    </message>
    <message>
        <source>В %1 signatures = «%2»: ожидается off, warn или require; действует require.</source>
        <translation>In %1, signatures = “%2”: off, warn or require expected; require holds.</translation>
    </message>
</context>
<context>
    <name>VersionGate</name>
    <message>
        <source>В библиотеке прошивок нет файла новее прошивки модуля (%1): новейший — %2 (%3). Записывать нечего.</source>
        <translation>The firmware library holds no file newer than the module&apos;s firmware (%1): the newest is %2 (%3). Nothing to write.</translation>
    </message>
</context>
<context>
    <name>VersionStep</name>
    <message>
        <source>Модуль уже работает на прошивке %1. Записать ее еще раз?</source>
        <translation>The module already runs firmware %1. Write it again?</translation>
    </message>
    <message>
        <source>В файле прошивка %1, старше той, на которой работает модуль (%2). Записать более старую прошивку?</source>
        <translation>The file holds firmware %1, older than the one the module runs (%2). Write the older firmware?</translation>
    </message>
    <message>
        <source>Модуль уже работает на прошивке %1: файл не записан. Записать ее еще раз: --force.</source>
        <translation>The module already runs firmware %1: the file was not written. To write it again: --force.</translation>
    </message>
    <message>
        <source>В файле прошивка %1, старше прошивки модуля %2: файл не записан. Записать более старую прошивку: --allow-older.</source>
        <translation>The file holds firmware %1, older than the module&apos;s %2: the file was not written. To write the older firmware: --allow-older.</translation>
    </message>
    <message>
        <source>Та же версия прошивки</source>
        <translation>The same firmware version</translation>
    </message>
    <message>
        <source>Прошивка старше прошивки модуля</source>
        <translation>Firmware older than the module&apos;s</translation>
    </message>
</context>
</TS>
