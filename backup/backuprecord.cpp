/*
 * Reads the car number and the setting switches straight from the page through SettingsBlock. A
 * page of the wrong size, or a setting index out of range, gives 0 and false.
 */
#include "backuprecord.h"

#include "settingsblock.h"

quint16 BackupRecord::carNumber() const
{
    if (page.size() != SettingsBlock::Size)
        return 0;
    return SettingsBlock::carNumber(reinterpret_cast<const quint8*>(page.constData()));
}

bool BackupRecord::settingOn(int setting) const
{
    if (page.size() != SettingsBlock::Size || setting < 0
        || setting >= SettingsBlock::SettingsCount)
        return false;
    return SettingsBlock::isOn(reinterpret_cast<const quint8*>(page.constData()), setting);
}

QList<bool> BackupRecord::settings() const
{
    QList<bool> on;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        on << settingOn(k);
    return on;
}
