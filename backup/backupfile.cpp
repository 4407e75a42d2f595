#include "backupfile.h"

#include "backupformat.h"
#include "durablefile.h"
#include "settingsblock.h"

#include <QFile>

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(BackupProblem::CannotOpen, file.errorString());
    // Read one byte past the limit, so a file that is too large is seen as such even where
    // its size is not known in advance (a pipe, a special file).
    const QByteArray bytes = file.read(BackupFormat::MaxSize + 1);
    return BackupFormat::decode(bytes);
}

BackupReading BackupFile::write(const BackupRecord& record, const QString& path)
{
    // Nothing is written that the reader would refuse: a page without a valid block check has
    // no car or settings to put back.
    if (record.identifier.isEmpty() || !record.time.isValid())
        return failed(BackupProblem::Damaged, QString());
    if (!SettingsBlock::isIntact(record.page))
        return failed(BackupProblem::PageDamaged, QString());
    const QByteArray bytes = BackupFormat::encode(record);
    QString error;
    if (!DurableFile::write(path, bytes, &error))
        return failed(BackupProblem::CannotWrite, error);
    // What the disk gave back is what a restore will get: a backup is named only once it reads
    // as the record it was made from.
    const BackupReading check = read(path);
    if (!check.ok() || check.record.page != record.page
        || check.record.identifier != record.identifier || check.record.serial != record.serial)
        return failed(BackupProblem::CannotWrite,
            path + QStringLiteral(": ") + (check.ok() ? QStringLiteral("read back differs") : check.message));
    BackupReading written;
    written.record = record;
    return written;
}
