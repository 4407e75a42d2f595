#include "backupfile.h"

#include "backupformat.h"
#include "settingsblock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failed(BackupProblem::CannotWrite, QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(BackupProblem::CannotWrite, file.errorString());
    const QByteArray bytes = BackupFormat::encode(record);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return failed(BackupProblem::CannotWrite, file.errorString());
    BackupReading written;
    written.record = record;
    return written;
}
