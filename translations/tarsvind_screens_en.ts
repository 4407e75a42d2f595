<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AboutPanel</name>
    <message>
        <source>О программе:</source>
        <translation>About:</translation>
    </message>
    <message>
        <source>Версия: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Резервные копии и журнал:</source>
        <translation>Backups and log:</translation>
    </message>
</context>
<context>
    <name>BackupBoxes</name>
    <message>
        <source>Резервная копия от %1</source>
        <translation>Backup from %1</translation>
    </message>
    <message>
        <source>Удалить эту резервную копию?</source>
        <translation>Delete this backup?</translation>
    </message>
    <message>
        <source>Файл будет удален с диска, вернуть его будет нельзя:
%1</source>
        <translation>The file will be deleted from the disk and cannot be brought back:
%1</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Не удалось удалить резервную копию</source>
        <translation>The backup could not be deleted</translation>
    </message>
    <message>
        <source>Выбор резервной копии</source>
        <translation>Choose a backup</translation>
    </message>
    <message>
        <source>Резервные копии (*.json)</source>
        <translation>Backups (*.json)</translation>
    </message>
</context>
<context>
    <name>BackupListing</name>
    <message>
        <source>прошивка %1</source>
        <translation>firmware %1</translation>
    </message>
    <message>
        <source>(название неизвестно)</source>
        <translation>(name unknown)</translation>
    </message>
    <message>
        <source>Прошивка: %1</source>
        <translation>Firmware: %1</translation>
    </message>
    <message>
        <source>Автомобиль: %1</source>
        <translation>Car: %1</translation>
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
        <source>вкл. %1 из %2</source>
        <translation>%1 of %2 on</translation>
    </message>
    <message>
        <source>как в копии перед ней</source>
        <translation>as in the backup before it</translation>
    </message>
    <message>
        <source>иначе, чем в копии перед ней: %1</source>
        <translation>unlike the backup before it: %1</translation>
    </message>
</context>
<context>
    <name>BoxTitles</name>
    <message>
        <source>Подтверждение</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>ConnectHint</name>
    <message>
        <source>Модуль не подключен</source>
        <translation>No module connected</translation>
    </message>
    <message>
        <source>Подключите модуль к USB-порту компьютера: программа найдет его сама.</source>
        <translation>Connect the module to a USB port of the computer: the programmer finds it by itself.</translation>
    </message>
    <message>
        <source>Подключено несколько модулей</source>
        <translation>Several modules are plugged in</translation>
    </message>
    <message>
        <source>Отключите лишние: программа работает с одним модулем за раз.</source>
        <translation>Unplug all but one: the programmer works with one module at a time.</translation>
    </message>
    <message>
        <source>Несохраненные изменения настроек отброшены.</source>
        <translation>Unsaved settings changes were dropped.</translation>
    </message>
</context>
<context>
    <name>ControllerBoxes</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Выбор файла прошивки</source>
        <translation>Choose firmware file</translation>
    </message>
    <message>
        <source>Файлы прошивки (*.bin)</source>
        <translation>Firmware files (*.bin)</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Записать снова</source>
        <translation>Write again</translation>
    </message>
    <message>
        <source>Восстановить</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>FilterField</name>
    <message>
        <source>Поиск по названию...</source>
        <translation>Search by name...</translation>
    </message>
</context>
<context>
    <name>FirmwareOffer</name>
    <message>
        <source>Доступна прошивка %1</source>
        <translation>Firmware %1 is available</translation>
    </message>
</context>
<context>
    <name>FirmwarePage</name>
    <message>
        <source>Файл:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Версия:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Для устройства:</source>
        <translation>For device:</translation>
    </message>
    <message>
        <source>В модуле:</source>
        <translation>On the module:</translation>
    </message>
    <message>
        <source>Модуль сообщает версию %1: прошивка проверена.</source>
        <translation>The module reports version %1: the firmware was checked.</translation>
    </message>
    <message>
        <source>Подпись:</source>
        <translation>Signature:</translation>
    </message>
</context>
<context>
    <name>HelpDocument</name>
    <message>
        <source>Help.pdf</source>
        <comment>file name of the user guide in this language</comment>
        <translation>Help.en.pdf</translation>
    </message>
</context>
<context>
    <name>HistoryListing</name>
    <message>
        <source>идёт</source>
        <translation>running</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>успешно</source>
        <translation>done</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>прошивка %1 → %2</source>
        <translation>firmware %1 → %2</translation>
    </message>
    <message>
        <source>прошивка %1</source>
        <translation>firmware %1</translation>
    </message>
    <message>
        <source>копия %1</source>
        <translation>backup %1</translation>
    </message>
    <message>
        <source>без резервной копии</source>
        <translation>no backup</translation>
    </message>
    <message>
        <source>из копии %1</source>
        <translation>from backup %1</translation>
    </message>
    <message>
        <source>прежние настройки: копия %1</source>
        <translation>settings before: backup %1</translation>
    </message>
    <message>
        <source>Не прочитаны журналы: %1</source>
        <translation>Logs not read: %1</translation>
    </message>
    <message>
        <source>модуль сообщает %1</source>
        <translation>module reports %1</translation>
    </message>
    <message>
        <source>автомобиль %1 → %2</source>
        <translation>car %1 → %2</translation>
    </message>
    <message>
        <source>не подтверждено</source>
        <translation>not confirmed</translation>
    </message>
    <message>
        <source>подтверждено</source>
        <translation>confirmed</translation>
    </message>
</context>
<context>
    <name>HistoryPanel</name>
    <message>
        <source>Копия</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>В журнале этого модуля пока ничего нет</source>
        <translation>Nothing in this module&apos;s log yet</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Копия удалена</source>
        <translation>Backup deleted</translation>
    </message>
</context>
<context>
    <name>LeftPanel</name>
    <message>
        <source>Выбор файла прошивки</source>
        <translation>Firmware file</translation>
    </message>
    <message>
        <source>База данных</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Версия прошивки:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>Серийный номер:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>logo.png</source>
        <translation>logo_en.png</translation>
    </message>
</context>
<context>
    <name>PageProblemNote</name>
    <message>
        <source>Страница настроек в модуле повреждена: ее контрольная сумма не сходится, поэтому автомобиль и настройки прочитать нельзя.</source>
        <translation>The module’s settings page is damaged: its checksum does not match, so the car and the settings cannot be read.</translation>
    </message>
    <message>
        <source>Страница настроек в модуле пуста (стерта): автомобиль и настройки в нее еще не записаны.</source>
        <translation>The module’s settings page is empty (erased): no car and no settings have been written to it yet.</translation>
    </message>
    <message>
        <source>В модуле не выбран автомобиль.</source>
        <translation>No car is chosen in the module.</translation>
    </message>
    <message>
        <source>В модуле выбран автомобиль № %1, которого нет в базе автомобилей модуля.</source>
        <translation>The module is set for car No. %1, which its car database does not contain.</translation>
    </message>
    <message>
        <source>Выберите автомобиль в списке «Модель» и нажмите «Сохранить».</source>
        <translation>Choose the car in the “Model” list and press “Save”.</translation>
    </message>
    <message>
        <source>Выберите автомобиль в списке «Модель» и нажмите «Сохранить»: страница будет записана заново. Резервную копию на такую страницу восстановить нельзя.</source>
        <translation>Choose the car in the “Model” list and press “Save”: the page will be written anew. A backup cannot be restored onto such a page.</translation>
    </message>
    <message>
        <source>В базе автомобилей модуля нет ни одного автомобиля: выбрать автомобиль не из чего.</source>
        <translation>The module&apos;s car database holds no cars: there is no car to choose.</translation>
    </message>
    <message>
        <source>Прошивка модуля пришла с пустой базой автомобилей. Запишите прошивку, в которой есть база автомобилей, затем откройте настройки снова.</source>
        <translation>The module&apos;s firmware came with an empty car database. Write a firmware that has a car database, then open the settings again.</translation>
    </message>
</context>
<context>
    <name>PresetsBridge</name>
    <message>
        <source>включено %1 из 14</source>
        <translation>%1 of 14 on</translation>
    </message>
    <message>
        <source>Название шаблона:</source>
        <translation>Preset name:</translation>
    </message>
    <message>
        <source>Шаблон «%1» уже есть. Заменить его?</source>
        <translation>A preset “%1” exists already. Replace it?</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Выберите автомобиль: шаблон хранит автомобиль и его настройки.</source>
        <translation>Choose a car: a preset keeps the car and its settings.</translation>
    </message>
    <message>
        <source>Сохранить шаблон</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>Переименовать шаблон</source>
        <translation>Rename preset</translation>
    </message>
    <message>
        <source>Удалить шаблон «%1»?</source>
        <translation>Delete the preset “%1”?</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Экспорт шаблона</source>
        <translation>Export preset</translation>
    </message>
    <message>
        <source>Шаблоны (*.json)</source>
        <translation>Presets (*.json)</translation>
    </message>
    <message>
        <source>Импорт шаблона</source>
        <translation>Import preset</translation>
    </message>
    <message>
        <source>Прочитайте настройки модуля с этим автомобилем в базе или выберите другой шаблон.</source>
        <translation>Read the settings of a module whose database has this car, or choose another preset.</translation>
    </message>
    <message>
        <source>Записать в модуль шаблон «%1»: %2 %3, включено %4 из 14?</source>
        <translation>Write the preset “%1” to the module: %2 %3, %4 of 14 on?</translation>
    </message>
    <message>
        <source>Перед записью будет сделана резервная копия.</source>
        <translation>A backup is taken before the write.</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Не прочитаны шаблоны: %1</source>
        <translation>Presets not read: %1</translation>
    </message>
    <message>
        <source>автомобиль %1 %2</source>
        <translation>car %1 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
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
        <source>На панели не сохранено: %1 — шаблон записывается поверх настроек модуля, эти изменения будут заменены.</source>
        <translation>Not saved on the panel: %1 — the preset is written over the module&apos;s settings, and these changes will be replaced.</translation>
    </message>
    <message>
        <source>Записать в модуль шаблон «%1» без резервной копии: %2 %3, включено %4 из 14?</source>
        <translation>Write the preset “%1” to the module without a backup: %2 %3, %4 of 14 on?</translation>
    </message>
    <message>
        <source>Страница настроек модуля стёрта или повреждена: резервную копию сделать нельзя.</source>
        <translation>The module&apos;s settings page is erased or damaged: no backup can be made.</translation>
    </message>
</context>
<context>
    <name>PresetsPanel</name>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Шаблонов пока нет: выберите автомобиль и настройки и нажмите «Запомнить»</source>
        <translation>No presets yet: choose a car and settings and press “New preset”</translation>
    </message>
    <message>
        <source>Запомнить</source>
        <translation>New preset</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Шаблон импортирован</source>
        <translation>Preset imported</translation>
    </message>
    <message>
        <source>Он есть в списке шаблонов.</source>
        <translation>It is in the list of presets.</translation>
    </message>
</context>
<context>
    <name>ProgramBoxes</name>
    <message>
        <source>Выбранные автомобиль и настройки не записаны в модуль</source>
        <translation>The car and settings you chose are not written to the module</translation>
    </message>
    <message>
        <source>Выйти без сохранения? Чтобы записать их, нажмите «Отмена», затем «Сохранить».</source>
        <translation>Quit without saving? To write them, press “Cancel”, then “Save”.</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Не удалось открыть папку данных</source>
        <translation>The data folder could not be opened</translation>
    </message>
    <message>
        <source>Папка: %1
На этом рабочем столе нет файлового менеджера, который открыл бы ее. Откройте ее вручную.</source>
        <translation>Folder: %1
This desktop has no file manager that would open it. Open it by hand.</translation>
    </message>
    <message>
        <source>Руководство пользователя не найдено</source>
        <translation>The user guide was not found</translation>
    </message>
    <message>
        <source>Файл %1 не найден ни в рабочей папке, ни рядом с программой.</source>
        <translation>The file %1 is neither in the working folder nor beside the program.</translation>
    </message>
    <message>
        <source>Не удалось открыть руководство пользователя</source>
        <translation>The user guide could not be opened</translation>
    </message>
    <message>
        <source>Файл: %1
На этом рабочем столе нет программы для просмотра PDF. Установите ее или откройте файл вручную.</source>
        <translation>File: %1
This desktop has no PDF viewer. Install one or open the file by hand.</translation>
    </message>
</context>
<context>
    <name>ReportBridge</name>
    <message>
        <source>Отчёт не составлен</source>
        <translation>The report was not made</translation>
    </message>
    <message>
        <source>Модуль не подключен или страница его настроек не прочитана целой.</source>
        <translation>No module is connected, or its settings page was not read whole.</translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save the report</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Отчёт не записан</source>
        <translation>The report was not written</translation>
    </message>
    <message>
        <source>Отчёт не напечатан</source>
        <translation>The report was not printed</translation>
    </message>
    <message>
        <source>Принтер: %1
%2</source>
        <translation>Printer: %1
%2</translation>
    </message>
</context>
<context>
    <name>ReportPanel</name>
    <message>
        <source>Отчёт сохранён</source>
        <translation>Report saved</translation>
    </message>
    <message>
        <source>Отчёт отправлен на печать</source>
        <translation>Report sent to the printer</translation>
    </message>
    <message>
        <source>Выбор на панели не записан: в отчёт попадут настройки, записанные в модуле.</source>
        <translation>The panel&apos;s choice is not saved: the report shows the settings saved in the module.</translation>
    </message>
    <message>
        <source>Модуль %1: настройки, записанные в нём, и изменения за день работ.</source>
        <translation>Module %1: the settings saved in it and what the day&apos;s job changed.</translation>
    </message>
    <message>
        <source>Мастерская</source>
        <translation>Workshop</translation>
    </message>
    <message>
        <source>Автомобиль</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Примечания</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Сохранить PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Настройки модуля не прочитаны или повреждены: отчёт составить не из чего.</source>
        <translation>The module&apos;s settings are not read or are damaged: nothing to report.</translation>
    </message>
    <message>
        <source>Техник</source>
        <translation>Technician</translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>Программатор Tarsvind CAN Телематика %1</source>
        <translation>Tarsvind CAN Telematics Programmer %1</translation>
    </message>
    <message>
        <source>страница отчёта не размечена</source>
        <translation>the report&apos;s page could not be laid out</translation>
    </message>
</context>
<context>
    <name>ReportPrinter</name>
    <message>
        <source>в системе нет ни одного принтера</source>
        <translation>the system has no printer</translation>
    </message>
    <message>
        <source>принтер недоступен</source>
        <translation>the printer is not available</translation>
    </message>
    <message>
        <source>принтер не принял задание</source>
        <translation>the printer did not accept the job</translation>
    </message>
    <message>
        <source>программа собрана без поддержки печати</source>
        <translation>the program was built without printing support</translation>
    </message>
</context>
<context>
    <name>RestoreList</name>
    <message>
        <source>Резервных копий этого модуля пока нет</source>
        <translation>No backups of this module yet</translation>
    </message>
    <message>
        <source>Из файла...</source>
        <translation>From file...</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Содержимое</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>RightPanel</name>
    <message>
        <source>Резервные копии</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Шаблоны</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>История модуля</source>
        <translation>Module history</translation>
    </message>
    <message>
        <source>Отчёт для клиента</source>
        <translation>Customer report</translation>
    </message>
    <message>
        <source>● не сохранено</source>
        <translation>● not saved</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Модель:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>Номер:</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>Восстановить</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Восстановление резервной копии...</source>
        <translation>Restoring the backup...</translation>
    </message>
    <message>
        <source>Запись настроек в модуль...</source>
        <translation>Writing the settings to the module...</translation>
    </message>
    <message>
        <source>Шаблоны</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>История</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
</context>
<context>
    <name>SignalExit</name>
    <message>
        <source>Сигнал %1 пропущен: программа закроется, как только закончится запись в модуль</source>
        <translation>Signal %1 ignored: the program will close as soon as the write to the module has ended</translation>
    </message>
</context>
<context>
    <name>SingleInstanceGuard</name>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Один экземпляр данного приложения уже запущен!</source>
        <translation>Another copy of this application is already running!</translation>
    </message>
    <message>
        <source>Закройте лишние копии приложения и попробуйте еще раз</source>
        <translation>Close the other copies of the application and try again</translation>
    </message>
    <message>
        <source>Непредвиденная ошибка чтения/записи</source>
        <translation>Unexpected read/write error</translation>
    </message>
    <message>
        <source>Попробуйте перезапустить приложение</source>
        <translation>Try restarting the application</translation>
    </message>
</context>
<context>
    <name>UIWrapper</name>
    <message>
        <source>Программатор Tarsvind CAN</source>
        <translation>Tarsvind CAN Programmer</translation>
    </message>
    <message>
        <source>Программатор Tarsvind CAN Телематика</source>
        <translation>Tarsvind CAN Telematics Programmer</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Информация о файле</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>Файл загружен</source>
        <translation>File loaded</translation>
    </message>
    <message>
        <source>Настройки записаны и проверены</source>
        <translation>Settings written and verified</translation>
    </message>
    <message>
        <source>Резервная копия восстановлена и проверена</source>
        <translation>Backup restored and verified</translation>
    </message>
    <message>
        <source>Настройки из резервной копии восстановлены и проверены</source>
        <translation>Settings restored from the backup and verified</translation>
    </message>
    <message>
        <source>автомобиль не выбран</source>
        <translation>no car chosen</translation>
    </message>
    <message>
        <source>%1; включено настроек: %2 из %3. Прочитано из модуля после записи: совпадает.</source>
        <translation>%1; settings on: %2 of %3. Read back from the module after the write: it matches.</translation>
    </message>
    <message>
        <source>Прошивка не принята</source>
        <translation>Firmware not taken</translation>
    </message>
    <message>
        <source>Выбор, не записанный при отключении, возвращён</source>
        <translation>Choices cut off by the unplug are back</translation>
    </message>
    <message>
        <source>Автомобиль и настройки, которые не успели записаться, снова на панели. Нажмите «Сохранить», чтобы записать их.</source>
        <translation>The car and settings that were not written in time are on the panel again. Press “Save” to write them.</translation>
    </message>
</context>
<context>
    <name>table</name>
    <message>
        <source>Машин в базе: %1</source>
        <translation>Cars in database: %1</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Статусные функции</source>
        <translation>Status functions</translation>
    </message>
    <message>
        <source>Функции управления</source>
        <translation>Control functions</translation>
    </message>
    <message>
        <source>Модель</source>
        <translation>Model</translation>
    </message>
</context>
</TS>
