#pragma once

#include <QByteArray>
#include <QString>

// A firmware file's bytes, read once. A firmware file may sit in a folder other accounts write
// (a shared data folder, a synced one): it is opened without waiting on whatever is there (a FIFO
// would hang the read), taken only when it is a regular file, and refused by its size before a
// byte of it is read when it is larger than any image can be.
class FirmwareFile {
public:
    enum class Problem {
        None,
        Missing, // nothing there
        NotAFile, // a folder, a FIFO, a device
        Unreadable, // refused by the system, or the read failed
        TooLarge, // larger than FirmwareImageParser::MaxFileSize; not read
    };

    Problem problem = Problem::Unreadable;
    QString reason; // the system's words for Unreadable
    qint64 size = 0; // as the file system tells it, also for a file too large to read
    QByteArray bytes; // the whole file, when there is no problem

    bool ok() const { return problem == Problem::None; }

    static FirmwareFile read(const QString& path);
};
