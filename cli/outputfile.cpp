/*
 * Checks and writes a file at a name the user gave. allowed() runs first and refuses a missing
 * folder, a name that ends in a slash, anything there that is not a regular file, a file the
 * process may not write, and a file the user will not let it replace. write() then puts the bytes
 * into a temporary file in the same folder, syncs it, looks at the target once more and renames
 * the temporary file over it, so the name holds either the old content or all of the new.
 * writeBackup() encodes a record, writes it that way and reads it back to compare. Paths stay
 * native bytes throughout, and folderOf and baseOf split them at the last slash.
 */
#include "outputfile.h"

#include "backupfile.h"
#include "backupformat.h"
#include "confirmation.h"
#include "durablefile.h"
#include "filekind.h"
#include "filename.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno at call time, so it must come right after the failing system call, before anything
// else can set errno.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The folder's part of a name and the name in it, as bytes.
QByteArray folderOf(const QByteArray& native)
{
    // Examples: "a/b/c" gives "a/b"; "c" has no slash and gives "."; "/c" gives "/", because
    // left(0) would be empty.
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : native.left(slash);
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole name; a name ending in '/'
// gives an empty base, which allowed() refuses.
QByteArray baseOf(const QByteArray& native) { return native.mid(native.lastIndexOf('/') + 1); }

} // namespace

// `yes` is kept as replaceAsked and handed unchanged to Confirmation::ask when a file is already
// there.
OutputFile::OutputFile(const QString& name, bool yes)
    : name(name)
    , replaceAsked(yes)
{
}

QString OutputFile::path() const { return FileName::absolute(name); }

// stat follows links, so a link to a folder counts as a folder here.
bool OutputFile::isFolder(const QString& name)
{
    struct stat info { };
    return ::stat(FileName::toNative(name).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The checks run in order and the first that fails gives the failure, with notWritten on a line
// after its text; nullopt means the name is free or the user agreed to replace it.
std::optional<CliOutput::Failure> OutputFile::allowed(const QString& notWritten) const
{
    const QByteArray native = FileName::toNative(name);
    const QByteArray folder = folderOf(native);
    struct stat info { };
    // A folder that stat cannot reach, or that is no directory, is refused; no folder is ever
    // made.
    if (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-unwritable"),
            QCoreApplication::translate("OutputFile", "Папки %1 нет: папки не создаются.")
                    .arg(FileName::absolute(FileName::fromNative(folder)))
                + QLatin1Char('\n') + notWritten };
    // The base is empty only when the name ends in a slash, e.g. "out/", which can name no file.
    if (baseOf(native).isEmpty())
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-unwritable"),
            QCoreApplication::translate("OutputFile", "%1 — папка, а не файл.").arg(path())
                + QLatin1Char('\n') + notWritten };
    // Neither --yes nor root makes a device, a FIFO or a link a file to write over.
    const FileKind::Kind kind = FileKind::of(native);
    // Nothing is under the name, so there is nothing to replace and no question is asked.
    if (kind == FileKind::Kind::Missing)
        return std::nullopt;
    if (kind != FileKind::Kind::Regular)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("not-regular-file"),
            FileKind::refusal(path(), kind) + QLatin1Char('\n') + notWritten };
    // AT_EACCESS checks with the effective user and group rather than the real ones.
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
        return CliOutput::Failure { ExitCode::FileRefused, QStringLiteral("file-unwritable"),
            QCoreApplication::translate(
                "OutputFile", "Файл %1 защищён от записи: он не заменяется.")
                    .arg(path())
                + QLatin1Char('\n') + notWritten };
    const QString question
        = QCoreApplication::translate("OutputFile", "Файл %1 уже есть. Заменить его?").arg(path());
    // The user is asked only after every other check has passed for an existing regular file; any
    // answer but Yes becomes Confirmation::refusal's failure, with notWritten after it.
    const Confirmation::Answer answer = Confirmation::ask(replaceAsked, question);
    if (answer == Confirmation::Answer::Yes)
        return std::nullopt;
    return Confirmation::refusal(answer, question,
        QCoreApplication::translate("OutputFile", "Файл не заменён.") + QLatin1Char('\n')
            + notWritten);
}

// The folder is opened once and every later call is relative to its descriptor, so the temporary
// file, the last look and the rename all happen in the same folder. reason keeps the first error
// only.
bool OutputFile::write(const QByteArray& bytes, QString* error) const
{
    const QByteArray native = FileName::toNative(name);
    const QByteArray base = baseOf(native);
    const int folder = ::open(folderOf(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        *error = path() + QStringLiteral(": ") + systemError();
        return false;
    }
    // A short name of its own beside the target: the target's name may be as long as a name
    // may be.
    QByteArray temporary;
    int fd = -1;
    // Tries up to 100 names that differ by attempt number; only EEXIST moves on to the next one,
    // and any other error ends the loop with fd still -1. O_EXCL with O_NOFOLLOW never opens a
    // file or link already under the name.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = QByteArrayLiteral(".tarsvind-") + QByteArray::number(::getpid()) + '-'
            + QByteArray::number(attempt) + QByteArrayLiteral(".tmp");
        fd = ::openat(folder, temporary.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    // When no temporary file could be made, errno from the last openat is the reason.
    QString reason = fd < 0 ? systemError() : QString();
    // step records errno only for the first failed step. The later steps are written as
    // `reason.isEmpty() && ...` so they do not run after a failure, except close, which always
    // runs so the descriptor is released.
    const auto step = [&reason](bool succeeded) {
        if (!succeeded && reason.isEmpty())
            reason = systemError();
    };
    if (fd >= 0) {
        // As the data folder's files: private, or readable by the group a shared folder is for.
        step(::fchmod(fd,
                 mode_t(DurableFile::fileMode(
                     FileName::absolute(FileName::fromNative(folderOf(native))))))
            == 0);
        step(reason.isEmpty() && DurableFile::writeAll(fd, bytes));
        step(reason.isEmpty() && ::fsync(fd) == 0);
        step(::close(fd) == 0);
        // Looked at again just before: what came under the name since the question is judged too.
        const QString refused
            = reason.isEmpty() ? FileKind::refusal(path(), FileKind::at(folder, base)) : QString();
        if (!refused.isEmpty()) {
            *error = refused;
            ::unlinkat(folder, temporary.constData(), 0);
            ::close(folder);
            return false;
        }
        // renameat replaces the target in one step, so anyone reading the name sees either the old
        // file or the whole new one.
        step(reason.isEmpty()
            && ::renameat(folder, temporary.constData(), folder, base.constData()) == 0);
    }
    // The temporary file is removed whenever it was created, so no .tmp file stays behind, and the
    // target is left as it was.
    if (!reason.isEmpty()) {
        *error = path() + QStringLiteral(": ") + reason;
        if (fd >= 0)
            ::unlinkat(folder, temporary.constData(), 0);
        ::close(folder);
        return false;
    }
    // The new name survives a power cut only once its folder is synced.
    const bool synced = ::fsync(folder) == 0;
    if (!synced)
        *error = path() + QStringLiteral(": ") + systemError();
    ::close(folder);
    return synced;
}

BackupReading OutputFile::writeBackup(const BackupRecord& record) const
{
    BackupReading written;
    QString error;
    if (!write(BackupFormat::encode(record), &error)) {
        written.problem = BackupProblem::CannotWrite;
        written.message
            = BackupFormat::problemText(BackupProblem::CannotWrite) + QStringLiteral(": ") + error;
        return written;
    }
    // Only page, identifier and serial are compared; a read that fails gives its own message, and
    // a read that works but holds other values gives "read back differs", both as CannotWrite.
    const BackupReading check = BackupFile::read(name);
    if (!check.ok() || check.record.page != record.page
        || check.record.identifier != record.identifier || check.record.serial != record.serial) {
        written.problem = BackupProblem::CannotWrite;
        written.message = BackupFormat::problemText(BackupProblem::CannotWrite)
            + QStringLiteral(": ") + path() + QStringLiteral(": ")
            + (check.ok() ? QStringLiteral("read back differs") : check.message);
        return written;
    }
    written.record = record;
    return written;
}
