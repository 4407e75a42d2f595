/*
 * Decides whether a backup may go onto a module, builds the page to write, and compares a page
 * with a backup. The page is built from the current page, so only the car number, the settings and
 * the block check change.
 */
#include "restoreplan.h"

#include "settingsblock.h"

#include <QCoreApplication>

RestorePlan::Identity RestorePlan::check(
    const BackupRecord& backup, const QString& identifier, const QString& serial)
{
    // The identifier is compared first, so another device gives OtherIdentifier even when the
    // serials happen to match.
    if (backup.identifier != identifier)
        return Identity::OtherIdentifier;
    return backup.serial == serial ? Identity::Same : Identity::OtherSerial;
}

QByteArray RestorePlan::apply(const BackupRecord& backup, const QByteArray& currentPage)
{
    if (!SettingsBlock::isIntact(currentPage) || !SettingsBlock::isIntact(backup.page))
        return QByteArray();
    // The copy keeps every byte of the current page. assemble writes the backup's car and settings
    // into it, and seal follows so the renewed check covers the bytes just written.
    QByteArray page = currentPage;
    quint8* block = reinterpret_cast<quint8*>(page.data());
    SettingsBlock::assemble(block, backup.settings(), backup.carNumber());
    SettingsBlock::seal(block);
    return page;
}

bool RestorePlan::differs(const BackupRecord& backup, const QByteArray& page)
{
    // A page of the wrong size counts as differing, so the restore is still offered.
    if (page.size() != SettingsBlock::Size)
        return true;
    const quint8* block = reinterpret_cast<const quint8*>(page.constData());
    if (SettingsBlock::carNumber(block) != backup.carNumber())
        return true;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k) {
        if (SettingsBlock::isOn(block, k) != backup.settingOn(k))
            return true;
    }
    return false;
}

QString RestorePlan::otherDeviceText()
{
    return QCoreApplication::translate(
        "RestorePlan", "Данная резервная копия сделана для другого устройства");
}

QString RestorePlan::otherDeviceHint()
{
    return QCoreApplication::translate("RestorePlan", "Выберите резервную копию этого модуля");
}

QString RestorePlan::otherSerialText()
{
    return QCoreApplication::translate(
        "RestorePlan", "Резервная копия сделана для модуля с другим серийным номером");
}

QString RestorePlan::otherSerialHint(const QString& backupSerial, const QString& moduleSerial)
{
    return QCoreApplication::translate(
        "RestorePlan", "Серийный номер в копии: %1, у модуля: %2. Восстановить настройки?")
        .arg(backupSerial, moduleSerial);
}
