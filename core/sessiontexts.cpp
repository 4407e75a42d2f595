#include "sessiontexts.h"

#include "protocolcodes.h"

QString SessionTexts::cmdName(quint8 cmd)
{
    switch (cmd) {
    case CmdQuery:
        return QStringLiteral("Опрос устройства");
    case CmdWriteBegin:
        return QStringLiteral("Начало записи");
    case CmdWriteData:
        return QStringLiteral("Запись данных");
    case CmdWriteEnd:
        return QStringLiteral("Конец записи");
    case CmdErase:
        return QStringLiteral("Стирание памяти");
    case CmdRead:
        return QStringLiteral("Чтение данных");
    default:
        return QStringLiteral("Неизвестная команда");
    }
}

QString SessionTexts::errorName(qint32 error)
{
    switch (error) {
    case ErrNoAnswer:
        return QStringLiteral("ожидание ответа от устройства");
    case ErrRead:
        return QStringLiteral("ошибка чтения");
    case ErrRejected:
        return QStringLiteral("устройство не выполнило команду");
    case ErrChecksum:
        return QStringLiteral("контрольная сумма не совпадает");
    case ErrWrite:
        return QStringLiteral("ошибка записи");
    case -9:
        return QStringLiteral("устройство не отвечает");
    case -11:
        return QStringLiteral("нет связи с устройством");
    case ErrSessionOpen:
        return QStringLiteral("ошибка открытия сессии");
    case -14:
        return QStringLiteral("приложение закрыто некорректно");
    case ErrFileOpen:
        return QStringLiteral("невозможно открыть файл");
    case ErrVerify:
        return QStringLiteral("записанные настройки не совпадают с прочитанными из устройства");
    case ErrInternal:
        return QStringLiteral("внутренняя ошибка приложения");
    default:
        return QStringLiteral("неизвестная ошибка");
    }
}

QString SessionTexts::failure(quint8 cmd, qint32 error)
{
    return QStringLiteral("%1 :\n%2").arg(cmdName(cmd), errorName(error));
}

QString SessionTexts::errorTitle() { return QStringLiteral("Ошибка!"); }

QString SessionTexts::accessHint()
{
    return QStringLiteral("Нет прав на доступ к модулю: не установлено правило доступа "
                          "70-tarsvind-can-module.rules. Установите пакет программы или "
                          "скопируйте правило в /etc/udev/rules.d/, выполните "
                          "«sudo udevadm trigger» и переподключите модуль.");
}

QString SessionTexts::conflictTitle() { return QStringLiteral("Конфликт устройств"); }

QString SessionTexts::conflictText()
{
    return QStringLiteral("Обнаружено несколько целевых устройств. Пожалуйста, отключите лишние "
                          "устройства.");
}

QString SessionTexts::badCrcTitle() { return QStringLiteral("CRC32 файла некорректна!"); }

QString SessionTexts::otherDeviceTitle()
{
    return QStringLiteral("Данный файл прошивки предназначен для другого устройства");
}

QString SessionTexts::chooseAnotherFile()
{
    return QStringLiteral("Попробуйте выбрать другой файл");
}

QString SessionTexts::chooseCar() { return QStringLiteral("Выберите машину..."); }

QString SessionTexts::busyTitle() { return QStringLiteral("Модуль занят"); }

QString SessionTexts::busyText()
{
    return QStringLiteral("С модулем работает другая программа (например, tarsvind-cli). "
                          "Дождитесь ее завершения и повторите.");
}

QString SessionTexts::backupRefusedTitle()
{
    return QStringLiteral("Резервная копия не может быть восстановлена");
}

QString SessionTexts::unknownCarTitle()
{
    return QStringLiteral("Автомобиль из резервной копии отсутствует в базе модуля");
}

QString SessionTexts::unknownCarText(quint16 number)
{
    return QStringLiteral("Номер автомобиля в копии: %1. Загрузите в модуль базу автомобилей, "
                          "в которой он есть, или выберите другую копию.")
        .arg(number);
}

QString SessionTexts::noPageTitle()
{
    return QStringLiteral("Не удалось прочитать настройки модуля");
}

QString SessionTexts::noPageText()
{
    return QStringLiteral("Страница настроек модуля повреждена или не читается: резервная копия "
                          "не может быть наложена на нее.");
}

QString SessionTexts::offerRestoreTitle()
{
    return QStringLiteral("После записи прошивки автомобиль или настройки модуля изменились");
}

QString SessionTexts::offerRestoreText(const QString& backupTime)
{
    return QStringLiteral("Восстановить их из резервной копии от %1, сделанной перед записью?")
        .arg(backupTime);
}
