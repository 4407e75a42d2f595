#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One line of the journal: one operation on one module, what it found and what it left.
// Fields that an operation does not touch stay empty (a string), unset (an optional) or empty
// (a list) and are written as null.
//
// A write to a module has two lines with the same id: one before the module is touched
// (Started: the file, its CRC-32 and the backup), one after (Ended). A Started line without its
// end is a write that a crash or a pulled plug cut off; whoever next holds that module closes
// it with an Interrupted line. A firmware write adds Progress lines in between, each with the
// blocks the module has taken so far, so that a write cut off tells how far it got.
struct JournalEntry {
    // Backup: a copy of the page the user asked for (the command line's `backup`), kept in the
    // data folder or a file of the user's. FeedDownload: a firmware file the feed brought into
    // the library; it names no module.
    enum class Operation {
        Info,
        SettingsRead,
        SettingsSave,
        Restore,
        FirmwareWrite,
        Backup,
        FeedDownload
    };
    enum class Stage { Ended, Started, Interrupted, Progress };
    struct Car {
        quint16 number = 0;
        QString name;
        bool operator==(const Car& other) const
        {
            return number == other.number && name == other.name;
        }
    };

    QDateTime time; // when the operation began, on every one of its lines
    QString id; // shared by the lines of one write; empty for reads and in older journals
    // This line's own id, given when it is appended: a copy of the line sent to the central
    // record twice is stored once. Empty in older journals.
    QString lineId;
    Stage stage = Stage::Ended;
    qint64 pid = 0; // the process that began a write, and its machine: was it cut off?
    QString host; // the machine's name, for a person
    // Which machine wrote the line (its tag, from its machine id: host names repeat), and of a
    // write under way the boot and the process's start time, which a reused process id lacks.
    // Empty or 0 in older lines.
    QString machine;
    QString boot;
    qint64 processStart = 0;
    // Not written: set by the reader for a line from another machine's journal, which can tell
    // nothing about this machine's writes.
    bool foreign = false;
    Operation operation = Operation::Info;
    QString identifier;
    QString serial;
    QString firmwareBefore;
    QString firmwareAfter;
    QString firmwareFile; // the file's name, without its folder
    std::optional<quint32> firmwareCrc;
    QString firmwareFileVersion; // the version the file carries, on the lines of a firmware write
    QByteArray firmwareSha256; // its content, in hex digits: found again whatever its name
    // Who signed it: the key id as minisign prints it, "unsigned", "unverified" (a signature that
    // did not hold, written with signatures off), or empty in older lines.
    QString firmwareSigner;
    // Of a firmware write: the blocks the module acknowledged so far, and the file's blocks.
    std::optional<quint32> blocksWritten;
    std::optional<quint32> blocksTotal;
    std::optional<Car> carBefore;
    std::optional<Car> carAfter;
    QList<bool> settingsBefore; // the fourteen settings, or empty when unknown
    QList<bool> settingsAfter;
    bool succeeded = false; // of an Ended line
    QStringList errors; // the texts of the boxes the user was shown
    QString backupPath; // the backup taken before the operation (of a Backup: the one made)
    bool noBackup = false; // a backup was due but the module could not give its page
    QString restoredFrom; // of a restore: the backup file it put back, when it came from one
    QString source; // of a feed download: the file's address
    // Refused before anything was written: a file or backup not taken, a question answered no,
    // a stop asked for. Its result is "failed"; older lines never have it.
    bool refused = false;
    // Of the Ended line of a firmware write: every block went in, but the module did not tell
    // its version afterwards, so nobody knows yet whether it runs the file ("unconfirmed").
    // A later read of the module that finds the file's version adds a line of the same write
    // that says so ("confirmed", with the version after).
    bool unconfirmed = false;
    bool confirmed = false;

    // One line of compact JSON, without the line break.
    QByteArray toJson() const;
    // Empty when the line is not a whole, well-formed entry.
    static std::optional<JournalEntry> fromJson(const QByteArray& line);

    static QString operationName(Operation operation);
    // Whether the operation writes to the module (or means to): a read leaves it as it was.
    static bool writes(Operation operation);
    // "ok", "failed", "unconfirmed", "confirmed", "started", "interrupted" or "progress", as the
    // line's "result".
    QString resultName() const;
};
