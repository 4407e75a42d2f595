#include "settingsflow.h"

#include "backupfile.h"
#include "moduleoperations.h"
#include "settingsreader.h"

#include <QCoreApplication>

void SettingsFlow::reset()
{
    page.clear();
    filled = false;
    reloadNeeded = true;
    reloadPending = false;
}

void SettingsFlow::panelFilled(const QByteArray& filledFrom)
{
    page = filledFrom;
    filled = true;
}

void SettingsFlow::tellWhatTheModuleHolds(
    ModuleOperations& operations, const ModuleState& state, OperationOutcome& outcome)
{
    // Without a backup the write was never begun, or there is nothing to compare with.
    if (outcome.backupPath.isEmpty())
        return;
    const BackupReading before = BackupFile::read(outcome.backupPath);
    const OperationOutcome read = operations.readSettings(SettingsReader::ReadSettingsOnly);
    QString note;
    if (!read.ok() || !before.ok()) {
        note = QCoreApplication::translate("SettingsFlow",
            "Прочитать настройки модуля после ошибки не удалось: неизвестно, изменились ли они. "
            "Выбранные автомобиль и настройки остались на панели; нажмите «Сохранить» еще раз.");
    } else if (state.page == before.record.page) {
        note = QCoreApplication::translate("SettingsFlow",
            "Модуль не изменен: прочитанные из него настройки те же, что до записи. Выбранные "
            "автомобиль и настройки остались на панели; нажмите «Сохранить» еще раз.");
    } else {
        note = QCoreApplication::translate("SettingsFlow",
            "Настройки в модуле изменились, но не совпадают с выбранными: запись прервана. "
            "Выбранные автомобиль и настройки остались на панели; нажмите «Сохранить» еще раз.");
    }
    outcome.text += QStringLiteral("\n\n") + note;
}
