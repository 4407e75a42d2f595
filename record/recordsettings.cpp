/*
 * Finds the connection string: the environment variable wins if any text is left after trimming,
 * otherwise the settings file's value, also trimmed and possibly empty.
 */
#include "recordsettings.h"

#include <QSettings>
#include <QStandardPaths>

QString RecordSettings::url()
{
    const QString given = qEnvironmentVariable("TARSVIND_RECORD_URL").trimmed();
    if (!given.isEmpty())
        return given;
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("record/url")).toString().trimmed();
}

QString RecordSettings::settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarsvind-programmer/programmer.conf");
}
