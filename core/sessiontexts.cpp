/*
 * Supplies the texts of the session's message boxes, each looked up through
 * QCoreApplication::translate in the SessionTexts context so that a loaded translation replaces
 * the Russian source. Most functions return one fixed string. A few build a text from their
 * arguments: failure() joins a command name and an error name, and interruptedText() adds optional
 * lines. backupText() names a backup by the time BackupStore reads from its path, and
 * pageChangesText() compares two intact settings pages. timeText() is the single date format the
 * others share.
 */
#include "sessiontexts.h"

#include "backupstore.h"
#include "protocolcodes.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

// Maps a protocol command code to its name; any code without a case gets the generic
// unknown-command name.
QString SessionTexts::cmdName(quint8 cmd)
{
    switch (cmd) {
    case CmdQuery:
        return QCoreApplication::translate("SessionTexts", "Опрос устройства");
    case CmdWriteBegin:
        return QCoreApplication::translate("SessionTexts", "Начало записи");
    case CmdWriteData:
        return QCoreApplication::translate("SessionTexts", "Запись данных");
    case CmdWriteEnd:
        return QCoreApplication::translate("SessionTexts", "Конец записи");
    case CmdErase:
        return QCoreApplication::translate("SessionTexts", "Стирание памяти");
    case CmdRead:
        return QCoreApplication::translate("SessionTexts", "Чтение данных");
    default:
        return QCoreApplication::translate("SessionTexts", "Неизвестная команда");
    }
}

// Maps an error code to the lower part of a failure box; the three literal codes are matched by
// value, and any other code gets the generic unknown-error text.
QString SessionTexts::errorName(qint32 error)
{
    switch (error) {
    case ErrNoAnswer:
        return QCoreApplication::translate("SessionTexts", "ожидание ответа от устройства");
    case ErrRead:
        return QCoreApplication::translate("SessionTexts", "ошибка чтения");
    case ErrRejected:
        return QCoreApplication::translate("SessionTexts", "устройство не выполнило команду");
    case ErrChecksum:
        return QCoreApplication::translate("SessionTexts", "контрольная сумма не совпадает");
    case ErrWrite:
        return QCoreApplication::translate("SessionTexts", "ошибка записи");
    case -9:
        return QCoreApplication::translate("SessionTexts", "устройство не отвечает");
    case -11:
        return QCoreApplication::translate("SessionTexts", "нет связи с устройством");
    case ErrSessionOpen:
        return QCoreApplication::translate("SessionTexts", "ошибка открытия сессии");
    case -14:
        return QCoreApplication::translate("SessionTexts", "приложение закрыто некорректно");
    case ErrFileOpen:
        return QCoreApplication::translate("SessionTexts", "невозможно открыть файл");
    case ErrVerify:
        return QCoreApplication::translate(
            "SessionTexts", "записанные настройки не совпадают с прочитанными из устройства");
    case ErrInternal:
        return QCoreApplication::translate("SessionTexts", "внутренняя ошибка приложения");
    default:
        return QCoreApplication::translate("SessionTexts", "неизвестная ошибка");
    }
}

// E.g. CmdRead with ErrChecksum gives the read command's name, a space and a colon, a line break,
// then the checksum text.
QString SessionTexts::failure(quint8 cmd, qint32 error)
{
    return QStringLiteral("%1 :\n%2").arg(cmdName(cmd), errorName(error));
}

// The title of every failure box.
QString SessionTexts::errorTitle()
{
    return QCoreApplication::translate("SessionTexts", "Ошибка!");
}

// Tells the user to install the udev rule, retrigger udev and reconnect the module; it goes under
// the open-failure text.
QString SessionTexts::accessHint()
{
    return QCoreApplication::translate("SessionTexts",
        "Нет прав на доступ к модулю: не установлено правило доступа "
        "70-tarsvind-can-module.rules. Установите пакет программы или "
        "скопируйте правило в /etc/udev/rules.d/, выполните "
        "«sudo udevadm trigger» и переподключите модуль.");
}

QString SessionTexts::conflictTitle()
{
    return QCoreApplication::translate("SessionTexts", "Конфликт устройств");
}

// Shown when more than one target device is attached at once.
QString SessionTexts::conflictText()
{
    return QCoreApplication::translate("SessionTexts",
        "Обнаружено несколько целевых устройств. Пожалуйста, отключите лишние "
        "устройства.");
}

QString SessionTexts::badCrcTitle()
{
    return QCoreApplication::translate("SessionTexts", "CRC32 файла некорректна!");
}

QString SessionTexts::otherDeviceTitle()
{
    return QCoreApplication::translate(
        "SessionTexts", "Данный файл прошивки предназначен для другого устройства");
}

// The file's device comes first, then the module's.
QString SessionTexts::otherDeviceText(const QString& fileDevice, const QString& moduleDevice)
{
    return QCoreApplication::translate("SessionTexts", "Файл — для устройства %1, модуль — %2.")
        .arg(fileDevice, moduleDevice);
}

QString SessionTexts::chooseAnotherFile()
{
    return QCoreApplication::translate("SessionTexts", "Попробуйте выбрать другой файл");
}

QString SessionTexts::chooseCar()
{
    return QCoreApplication::translate("SessionTexts", "Выберите автомобиль...");
}

QString SessionTexts::busyTitle()
{
    return QCoreApplication::translate("SessionTexts", "Модуль занят");
}

// Shown when another program holds the module; the user is asked to wait and retry.
QString SessionTexts::busyText()
{
    return QCoreApplication::translate("SessionTexts",
        "С модулем работает другая программа (например, tarsvind-cli). "
        "Дождитесь ее завершения и повторите.");
}

QString SessionTexts::backupRefusedTitle()
{
    return QCoreApplication::translate(
        "SessionTexts", "Резервная копия не может быть восстановлена");
}

QString SessionTexts::unknownCarTitle()
{
    return QCoreApplication::translate(
        "SessionTexts", "Автомобиль из резервной копии отсутствует в базе модуля");
}

// Both branches put the reason on its own first line, then the advice.
QString SessionTexts::backupNotKeptText(const QString& reason, bool fileSystemRefused)
{
    // Room on the disk would not help where the file system itself says no.
    if (fileSystemRefused)
        return reason + QLatin1Char('\n')
            + QCoreApplication::translate("SessionTexts",
                "Без резервной копии модуль не записан. Файловая система папки данных отказала "
                "в записи файла (она только для чтения или не позволяет этой операции): "
                "перенесите папку данных на другую файловую систему или смонтируйте её для "
                "записи и повторите.");
    // The default advice covers the failures that free disk room or fixed folder permissions can
    // cure.
    return reason + QLatin1Char('\n')
        + QCoreApplication::translate("SessionTexts",
            "Без резервной копии модуль не записан. Освободите место на диске или "
            "исправьте права на папку данных и повторите.");
}

// A write does not start without its journal line, so this text says the module was left untouched
// and why the line is needed.
QString SessionTexts::journalNotKeptText(const QString& reason)
{
    return QCoreApplication::translate("SessionTexts", "Журнал операций не записан: %1").arg(reason)
        + QLatin1Char('\n')
        + QCoreApplication::translate("SessionTexts",
            "Запись в модуль не начата: без строки журнала прерванную запись нельзя было бы "
            "распознать. Освободите место на диске или исправьте права на папку данных и "
            "повторите.");
}

// The car number from the backup is shown so the user can look for a database that has it.
QString SessionTexts::unknownCarText(quint16 number)
{
    return QCoreApplication::translate("SessionTexts",
        "Номер автомобиля в копии: %1. Загрузите в модуль базу автомобилей, "
        "в которой он есть, или выберите другую копию.")
        .arg(number);
}

QString SessionTexts::noPageTitle()
{
    return QCoreApplication::translate("SessionTexts", "Не удалось прочитать настройки модуля");
}

QString SessionTexts::noPageText()
{
    return QCoreApplication::translate("SessionTexts",
        "Страница настроек модуля повреждена или не читается: резервная копия "
        "не может быть наложена на нее.");
}

// Offered after a firmware write when the car or the settings differ from the backup made before
// it.
QString SessionTexts::offerRestoreTitle()
{
    return QCoreApplication::translate(
        "SessionTexts", "После записи прошивки автомобиль или настройки модуля изменились");
}

// backupTime is inserted as given.
QString SessionTexts::offerRestoreText(const QString& backupTime)
{
    return QCoreApplication::translate(
        "SessionTexts", "Восстановить их из резервной копии от %1, сделанной перед записью?")
        .arg(backupTime);
}

QString SessionTexts::noBackupTitle()
{
    return QCoreApplication::translate("SessionTexts", "Резервная копия настроек не сделана");
}

// The reason comes first, on its own line, then the yes/no question; noBackupRefused() and
// noBackupDamaged() are the two reasons this file gives.
QString SessionTexts::noBackupText(const QString& reason)
{
    return reason + QLatin1Char('\n')
        + QCoreApplication::translate("SessionTexts",
            "Модуль будет записан без резервной копии: его прежние настройки вернуть будет "
            "нельзя. Продолжить?");
}

QString SessionTexts::noBackupRefused()
{
    return QCoreApplication::translate(
        "SessionTexts", "Модуль не отдаёт страницу настроек: её нельзя сохранить.");
}

QString SessionTexts::noBackupDamaged()
{
    return QCoreApplication::translate("SessionTexts",
        "Страница настроек модуля стёрта или повреждена: сохранять в копию нечего.");
}

QString SessionTexts::pageChangedTitle()
{
    return QCoreApplication::translate("SessionTexts", "Настройки в модуле изменились");
}

// The OK and Cancel lines explain the box's two buttons: write the panel's settings over the
// module's, or write nothing and reload.
QString SessionTexts::pageChangedText()
{
    return QCoreApplication::translate("SessionTexts",
        "После того как настройки были прочитаны, их изменила другая программа (например, "
        "командная строка). Резервная копия того, что сейчас в модуле, сделана.\n"
        "OK: записать выбранное на панели поверх них.\n"
        "Отмена: ничего не записывать и загрузить настройки модуля заново.");
}

QString SessionTexts::interruptedTitle()
{
    return QCoreApplication::translate("SessionTexts", "Прошлая запись в модуль не завершена");
}

// The operation and its start time always appear; the firmware file and backup lines are added
// only when their strings are not empty, each on its own line.
QString SessionTexts::interruptedText(
    const QString& operation, const QString& time, const QString& file, const QString& backup)
{
    QString text = QCoreApplication::translate("SessionTexts",
        "Операция «%1», начатая %2, не завершилась: программа закрылась или модуль отключили "
        "во время записи.")
                       .arg(operation, time);
    if (!file.isEmpty())
        text += QLatin1Char('\n')
            + QCoreApplication::translate(
                "SessionTexts", "Файл прошивки: %1. Запишите прошивку снова.")
                  .arg(file);
    if (!backup.isEmpty())
        text += QLatin1Char('\n')
            + QCoreApplication::translate(
                "SessionTexts", "Резервная копия настроек, сделанная перед ней: %1")
                  .arg(backup);
    return text;
}

// Each listed case returns inside the switch; the generic text after it answers any value outside
// those cases.
QString SessionTexts::operationText(JournalEntry::Operation operation)
{
    switch (operation) {
    case JournalEntry::Operation::SettingsSave:
        return QCoreApplication::translate("SessionTexts", "запись настроек");
    case JournalEntry::Operation::Restore:
        return QCoreApplication::translate("SessionTexts", "восстановление настроек");
    case JournalEntry::Operation::FirmwareWrite:
        return QCoreApplication::translate("SessionTexts", "запись прошивки");
    case JournalEntry::Operation::Info:
        return QCoreApplication::translate("SessionTexts", "информация о модуле");
    case JournalEntry::Operation::SettingsRead:
        return QCoreApplication::translate("SessionTexts", "чтение настроек");
    case JournalEntry::Operation::Backup:
        return QCoreApplication::translate("SessionTexts", "резервная копия настроек");
    case JournalEntry::Operation::FeedDownload:
        return QCoreApplication::translate("SessionTexts", "прошивка из ленты");
    }
    return QCoreApplication::translate("SessionTexts", "запись в модуль");
}

// Used for a stop asked for before any byte reached the module.
QString SessionTexts::writeCancelled()
{
    return QCoreApplication::translate("SessionTexts", "Остановлено до записи: модуль не изменён.");
}

// The lock's path and the reason it was refused are inserted in that order.
QString SessionTexts::lockRefusedText(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("SessionTexts",
        "Нет доступа к блокировке модуля %1: %2. Без неё модуль не используется, чтобы две "
        "программы не записывали его одновременно.")
        .arg(path, reason);
}

// With Name and a parsed entry the result is the time then the file name in parentheses; None
// gives the time alone; a path BackupStore::entryOf() cannot parse gives the file name, or the
// full path with Path, even when None was asked.
QString SessionTexts::backupText(const QString& path, BackupFile shown)
{
    const QString file = shown == BackupFile::Path ? path : QFileInfo(path).fileName();
    const std::optional<BackupStore::Entry> entry = BackupStore::entryOf(path);
    if (!entry)
        return file;
    const QString time = timeText(entry->time);
    if (shown == BackupFile::None)
        return time;
    return QCoreApplication::translate("SessionTexts", "%1 (файл %2)").arg(time, file);
}

QString SessionTexts::pageChangesText(
    const QByteArray& was, const QByteArray& now, const QHash<quint16, QString>& carNames)
{
    // Both pages must pass the block check before their bytes are read as settings; otherwise
    // nothing is reported.
    if (!SettingsBlock::isIntact(was) || !SettingsBlock::isIntact(now))
        return QString();
    const auto* before = reinterpret_cast<const quint8*>(was.constData());
    const auto* after = reinterpret_cast<const quint8*>(now.constData());
    // A car with no name in carNames shows its number alone.
    const auto carText = [&carNames](quint16 number) {
        const QString name = carNames.value(number);
        return name.isEmpty() ? QString::number(number)
                              : QStringLiteral("%1 %2").arg(number).arg(name);
    };
    const auto stateText = [](bool on) {
        return on ? QCoreApplication::translate("SessionTexts", "вкл.")
                  : QCoreApplication::translate("SessionTexts", "выкл.");
    };
    QStringList lines;
    const quint16 carBefore = SettingsBlock::carNumber(before);
    const quint16 carNow = SettingsBlock::carNumber(after);
    // The car line appears only when the numbers differ, so a change to the settings alone lists
    // only settings.
    if (carBefore != carNow)
        lines << QCoreApplication::translate("SessionTexts", "Автомобиль: %1 → %2")
                     .arg(carText(carBefore), carText(carNow));
    const QStringList titles = SettingsBlock::settingTitles();
    // A flag that differs can only have flipped, so the after state is written as !on instead of
    // being read again.
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        const bool on = SettingsBlock::isOn(before, k);
        if (on != SettingsBlock::isOn(after, k))
            lines << QCoreApplication::translate("SessionTexts", "%1: %2 → %3")
                         .arg(titles.value(k), stateText(on), stateText(!on));
    }
    // When no car or setting differs, the result is an empty string rather than a bare heading.
    if (lines.isEmpty())
        return QString();
    return QCoreApplication::translate("SessionTexts", "Что изменилось в модуле:")
        + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

// The time is converted to local time before formatting, and the format is itself translatable so
// each language can order the day, month and year its own way.
QString SessionTexts::timeText(const QDateTime& time)
{
    //: The format of a date and time in boxes and lists (QDateTime::toString)
    return time.toLocalTime().toString(
        QCoreApplication::translate("SessionTexts", "dd.MM.yyyy HH:mm:ss"));
}
