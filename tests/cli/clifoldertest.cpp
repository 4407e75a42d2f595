/*
 * Each helper hands folder->path() to the matching CliRun function, so one test's runs, firmware
 * files, journal reads and backup listings all share a folder; folder must be set before any
 * helper is called.
 */
#include "clifoldertest.h"

CliRun CliFolderTest::cli(
    const QStringList& arguments, const QString& scenario, const QByteArray& input)
{
    return CliRun::run(arguments, scenario, folder->path(), input);
}

QString CliFolderTest::firmware(const QString& name, const QByteArray& devID)
{
    return CliRun::firmwareFile(folder->path(), name, devID);
}

QList<JournalEntry> CliFolderTest::journal() const { return CliRun::journal(folder->path()); }

std::optional<JournalEntry> CliFolderTest::lastOf(JournalEntry::Operation operation) const
{
    return CliRun::lastOf(folder->path(), operation);
}

QStringList CliFolderTest::backups() const { return CliRun::backups(folder->path()); }
