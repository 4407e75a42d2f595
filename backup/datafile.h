#pragma once

#include <QByteArray>
#include <QString>

// A file read from the data folder, which other benches and other accounts may share: whatever
// lies under a name there is input, not a file of ours. It is opened without blocking (a FIFO or
// a device under a journal's name cannot hang a command), taken only when it is a regular file
// within the size its kind allows, and a symbolic link is followed only when the link and the
// file it leads to both belong to the user, as the kernel's protected-symlink rule does in sticky
// folders. Lines are read a bounded piece at a time, so a file without line breaks costs no more
// memory than one line may hold.
class DataFile {
public:
    enum class Problem { None, Missing, NotAFile, Unreadable, TooLarge, StrangerLink };

    // The largest file of each kind that is read at all.
    static constexpr qint64 MaxFolderMemory = 4 * 1024; // the remembered dialog folder
    static constexpr qint64 MaxMachineId = 256;
    // A journal line is under 4 KB; one far longer is not an entry and is skipped unread.
    static constexpr qsizetype MaxJournalLine = 64 * 1024;

    DataFile() = default;
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // False with problem() and reason() set. `maxSize` below zero: no limit (read it by lines).
    bool open(const QString& path, qint64 maxSize = -1);
    Problem problem() const { return fault; }
    // Why the file was not taken, for a person: translated, with the system's reason.
    QString reason() const { return why; }

    // The whole file, when it is no larger than the limit given to open() (checked again here, as
    // the file may have grown since); empty with problem() set otherwise.
    QByteArray readAll();
    // The next line, without its line break; false at the end of the file or on a read error
    // (problem() then says which). A line longer than `maxLine` is passed over unread beyond the
    // limit and counted in skippedLines().
    bool readLine(QByteArray& line, qsizetype maxLine = MaxJournalLine);
    int skippedLines() const { return skipped; }
    // Whether the last line readLine() gave ended with a line break (the last line of a file
    // still being written has none yet).
    bool lineEnded() const { return ended; }
    // Where the next line starts, as an offset into the file.
    qint64 offset() const { return base + start; }
    // Syncs the open file to the disk (what another writer put there too); false on failure.
    bool sync();
    // Goes to `offset` in the file, dropping what was read ahead; false with problem() set.
    bool seek(qint64 offset);

    // Opens and reads the whole file in one step.
    struct Reading {
        QByteArray bytes;
        Problem problem = Problem::None;
        QString reason;
        bool ok() const { return problem == Problem::None; }
    };
    static Reading read(const QString& path, qint64 maxSize);

    // Whether `path` may be used as it names: true when it is no symbolic link, or one that the
    // user owns leading to something the user owns. Used for folders as for files.
    static bool mayFollow(const QString& path);
    static QString problemText(Problem problem, qint64 maxSize = 0);

private:
    bool fail(Problem problem, const QString& detail = QString());
    bool fill();

    int fd = -1;
    qint64 limit = -1;
    Problem fault = Problem::None;
    QString why;
    QByteArray buffer;
    qsizetype start = 0;
    bool atEnd = false;
    bool ended = false;
    qint64 base = 0; // the file offset of buffer's first byte
    int skipped = 0;
};
