/*
 * Builds the user-facing texts for a write cut off by the module leaving the bus, each through
 * QCoreApplication::translate under the "InterruptionTexts" context so a translation can replace
 * the source text. The two Write kinds pick different wording.
 */
#include "interruptiontexts.h"

#include <QCoreApplication>

QString InterruptionTexts::explanation(Write write)
{
    if (write == Write::Firmware) {
        return QCoreApplication::translate("InterruptionTexts",
            "Модуль был отключен во время записи прошивки. Прошивка записана не полностью: "
            "модуль не будет работать, пока она не будет записана снова. Подключите модуль "
            "и запишите прошивку еще раз, не отключая его до конца записи.");
    }
    // Settings, and any Write other than Firmware, ends here: the settings may be unchanged or
    // half-written, so the user is sent to check and save again or restore a backup.
    return QCoreApplication::translate("InterruptionTexts",
        "Модуль был отключен во время записи настроек. Его настройки могли остаться "
        "прежними или записаться наполовину. Подключите модуль и откройте «Настройки»: "
        "проверьте автомобиль и настройки и сохраните их снова или восстановите "
        "резервную копию.");
}

QString InterruptionTexts::reminderTitle()
{
    return QCoreApplication::translate(
        "InterruptionTexts", "Последняя запись в этот модуль была прервана");
}

QString InterruptionTexts::reminderText(Write write)
{
    if (write == Write::Firmware) {
        return QCoreApplication::translate("InterruptionTexts",
            "Модуль отключили во время записи прошивки. Запишите прошивку еще раз: "
            "«Выбор файла прошивки», затем «Загрузить».");
    }
    return QCoreApplication::translate("InterruptionTexts",
        "Модуль отключили во время записи настроек. Откройте «Настройки», проверьте "
        "автомобиль и настройки и сохраните их снова или восстановите резервную копию.");
}
