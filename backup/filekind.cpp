/*
 * Tells what a name holds without following a symbolic link in its last component, and turns that
 * kind into translated text for a person. of() and at() both call fstatat with
 * AT_SYMLINK_NOFOLLOW, of() relative to the current folder, and map the mode through kindOf().
 * refusal() builds on text() to say why a name that is not a regular file is not replaced.
 */
#include "filekind.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Tests the file-type bits in turn; a mode that matches none of them gives Other.
FileKind::Kind kindOf(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return FileKind::Kind::Regular;
    if (S_ISDIR(info.st_mode))
        return FileKind::Kind::Folder;
    if (S_ISLNK(info.st_mode))
        return FileKind::Kind::Link;
    if (S_ISFIFO(info.st_mode))
        return FileKind::Kind::Fifo;
    if (S_ISSOCK(info.st_mode))
        return FileKind::Kind::Socket;
    if (S_ISCHR(info.st_mode))
        return FileKind::Kind::CharDevice;
    if (S_ISBLK(info.st_mode))
        return FileKind::Kind::BlockDevice;
    return FileKind::Kind::Other;
}

} // namespace

FileKind::Kind FileKind::of(const QByteArray& native) { return at(AT_FDCWD, native); }

FileKind::Kind FileKind::at(int folder, const QByteArray& name)
{
    struct stat info { };
    // Any failure of fstatat gives Missing, not only a missing name, so a name that cannot be
    // looked at is treated as no name.
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    return kindOf(info);
}

QString FileKind::text(Kind kind)
{
    switch (kind) {
    // Both give an empty text, the same two kinds for which refusal() returns empty.
    case Kind::Missing:
    case Kind::Regular:
        return QString();
    case Kind::Folder:
        return QCoreApplication::translate("FileKind", "папка");
    case Kind::Link:
        return QCoreApplication::translate("FileKind", "символьная ссылка");
    case Kind::Fifo:
        return QCoreApplication::translate("FileKind", "именованный канал (FIFO)");
    case Kind::Socket:
        return QCoreApplication::translate("FileKind", "сокет");
    case Kind::CharDevice:
        return QCoreApplication::translate("FileKind", "символьное устройство");
    case Kind::BlockDevice:
        return QCoreApplication::translate("FileKind", "блочное устройство");
    case Kind::Other:
        return QCoreApplication::translate("FileKind", "особый файл");
    }
    return QString();
}

QString FileKind::refusal(const QString& shown, Kind kind)
{
    if (kind == Kind::Missing || kind == Kind::Regular)
        return QString();
    return QCoreApplication::translate(
        "FileKind", "%1 — %2, а не обычный файл: заменяется только обычный файл.")
        .arg(shown, text(kind));
}
