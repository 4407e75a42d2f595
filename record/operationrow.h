#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One journal line as a row of the record's `operations` table: the columns the questions are
// asked by, and the whole line as it was written, in `details`.
struct OperationRow {
    QString id; // the line's own id; for a line of an older journal, its SHA-256
    QString writeId;
    QString station;
    QDateTime time;
    QString operation;
    QString result;
    QString identifier;
    QString serial;
    QString fileName;
    QString fileSha256;
    QString firmwareBefore;
    QString firmwareAfter;
    std::optional<int> car;
    QString backupSha256;
    QByteArray details;

    // Empty for a line that is not a whole entry (one torn by a crash): nothing to ask it.
    static std::optional<OperationRow> fromLine(const QByteArray& line, const QString& station);
    // This machine as the record names it: its host name and the hash of its machine id (as the
    // data folder's file names have it), never the id itself, which is not to leave the machine.
    static QString thisStation();
    // The journal line a stored `details` holds: the bytes kept beside a line the server could
    // not take as it was, else `details` itself.
    static QByteArray journalLine(const QByteArray& details);
    // The SHA-256 of the backup file a line names, in hex digits; empty when it is gone.
    static QString fileSha256Of(const QString& path);
};
