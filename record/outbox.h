#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What of this machine's journal is still to go to the record: every line after a position
// kept in the data folder, so what one run could not send the next one sends. The position is
// this account's on this machine (record-outbox-<machine tag>-<account>.json): in a folder
// shared by several accounts each replaces only a file of its own, as a sticky folder lets it.
// Lines are handed out only whole and only once the journal is synced past them: the record
// never holds a line the journal could lose. Sending a line twice is harmless (it is stored
// once by its id), so the position may lag but never runs ahead of what the record holds.
// Files are opened without blocking and without following another account's link: a FIFO or a
// stranger's link where a file belongs is passed over and said.
class Outbox {
public:
    struct Line {
        QByteArray bytes; // without its line break
        qint64 start = 0; // where the line starts in the journal
        qint64 end = 0; // where the next line starts
    };
    struct Position {
        qint64 offset = 0;
        qint64 sent = 0; // lines this account has newly stored in the record in all
        QDateTime lastSent;
        QString problem; // why the position file was not read, when it was not
    };
    // A batch is at most this many lines and, past its first line, this many bytes.
    static constexpr int BatchLines = 1000;
    static constexpr qint64 BatchBytes = 1 << 20;

    explicit Outbox(const QString& journalPath = defaultJournalPath(),
        const QString& positionPath = defaultPath());
    static QString defaultJournalPath();
    static QString defaultPath();
    // This account, as file names of the data folder tell accounts apart.
    static QString accountTag();

    Position position() const;
    // The next batch of whole lines after the position. False with the reason when the journal
    // cannot be read; true and no lines when nothing waits.
    bool pending(QList<Line>* lines, QString* error) const;
    // The lines after `offset` (-1: the position), read in bounded pieces.
    qint64 waiting(qint64 offset = -1) const;
    // The bytes of the journal from `start` to `end`, for a line set aside earlier.
    QByteArray lineAt(qint64 start, qint64 end) const;
    // Moves the position past lines the record now holds, `stored` of them newly.
    bool advance(qint64 offset, qint64 stored, QString* error);
    QString positionPath() const { return positionFile; }
    QString journalPath() const { return journalFile; }

private:
    qint64 startOffset(qint64 journalSize) const;

    QString journalFile;
    QString positionFile;
};
