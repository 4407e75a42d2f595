#include "backupfile.h"

#include "backupformat.h"
#include "datafile.h"
#include "durablefile.h"
#include "settingsblock.h"

namespace {

BackupReading failed(BackupProblem problem, const QString& detail)
{
    BackupReading reading;
    reading.problem = problem;
    reading.message = BackupFormat::problemText(problem);
    if (!detail.isEmpty())
        reading.message += QStringLiteral(": ") + detail;
    return reading;
}

} // namespace

BackupReading BackupFile::read(const QString& path)
{
    // Not blocking and only a regular file: a backup's name in a shared folder may hold a FIFO.
    const DataFile::Reading file = DataFile::read(path, BackupFormat::MaxSize);
    if (file.problem == DataFile::Problem::TooLarge)
        return failed(BackupProblem::NotABackup, file.reason);
    if (!file.ok())
        return failed(BackupProblem::CannotOpen, file.reason);
    return BackupFormat::decode(file.bytes);
}

BackupReading BackupFile::write(const BackupRecord& record, const QString& path)
{
    return put(record, path, false, nullptr);
}

BackupReading BackupFile::create(const BackupRecord& record, const QString& path, bool& taken)
{
    taken = false;
    return put(record, path, true, &taken);
}

BackupReading BackupFile::put(
    const BackupRecord& record, const QString& path, bool fresh, bool* taken)
{
    // Nothing is written that the reader would refuse: a page without a valid block check has
    // no car or settings to put back.
    if (record.identifier.isEmpty() || !record.time.isValid())
        return failed(BackupProblem::Damaged, QString());
    if (!SettingsBlock::isIntact(record.page))
        return failed(BackupProblem::PageDamaged, QString());
    const QByteArray bytes = BackupFormat::encode(record);
    QString error;
    if (fresh) {
        const DurableFile::Created created = DurableFile::create(path, bytes, &error);
        if (created == DurableFile::Created::Taken)
            *taken = true;
        if (created != DurableFile::Created::Yes)
            return failed(
                BackupProblem::CannotWrite, created == DurableFile::Created::Taken ? path : error);
    } else if (!DurableFile::write(path, bytes, &error)) {
        return failed(BackupProblem::CannotWrite, error);
    }
    // What the disk gave back is what a restore will get: a backup is named only once it reads
    // as the record it was made from.
    const BackupReading check = read(path);
    if (!check.ok() || check.record.page != record.page
        || check.record.identifier != record.identifier || check.record.serial != record.serial)
        return failed(BackupProblem::CannotWrite,
            path + QStringLiteral(": ")
                + (check.ok() ? QStringLiteral("read back differs") : check.message));
    BackupReading written;
    written.record = record;
    return written;
}
