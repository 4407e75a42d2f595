#include "firmwarefile.h"

#include "filename.h"
#include "firmwareimageparser.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FirmwareFile failed(FirmwareFile::Problem problem, const QString& reason = QString())
{
    FirmwareFile file;
    file.problem = problem;
    file.reason = reason;
    return file;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

FirmwareFile FirmwareFile::read(const QString& path)
{
    const QByteArray native = FileName::toNative(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(errno == ENOENT ? Problem::Missing : Problem::Unreadable, systemError());
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        const QString error = systemError();
        ::close(fd);
        return failed(Problem::Unreadable, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return failed(Problem::NotAFile);
    }
    FirmwareFile result;
    result.size = qint64(status.st_size);
    if (result.size > FirmwareImageParser::MaxFileSize) {
        ::close(fd);
        result.problem = Problem::TooLarge;
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(Problem::Unreadable, file.errorString());
    }
    // One byte past the limit: a file that grew since its size was looked at is refused too.
    result.bytes = file.read(FirmwareImageParser::MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(Problem::Unreadable, file.errorString());
    result.size = result.bytes.size();
    result.problem
        = result.size > FirmwareImageParser::MaxFileSize ? Problem::TooLarge : Problem::None;
    if (!result.ok())
        result.bytes.clear();
    return result;
}
