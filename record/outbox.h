#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What of this machine's journal is still to go to the record: every line after a position
// kept in the data folder (record-outbox-<machine tag>.json, replaced whole and synced, as a
// backup is), so what one run could not send the next one sends. Lines are handed out only
// whole and only once the journal is synced past them: the record never holds a line the
// journal could lose. Sending a line twice is harmless (it is stored once by its id), so the
// position may lag but never runs ahead of what the record holds.
class Outbox {
public:
    struct Line {
        QByteArray bytes; // without its line break
        qint64 end = 0; // where the next line starts
    };
    struct Position {
        qint64 offset = 0;
        qint64 sent = 0; // lines this machine has sent in all
        QDateTime lastSent;
    };

    explicit Outbox(const QString& journalPath = defaultJournalPath(),
        const QString& positionPath = defaultPath());
    static QString defaultJournalPath();
    static QString defaultPath();

    Position position() const;
    // Up to `limit` whole lines after the position. False with the reason when the journal
    // cannot be read; true and no lines when nothing waits.
    bool pending(int limit, QList<Line>* lines, QString* error) const;
    // The lines after the position (for `record status`).
    qint64 waiting() const;
    // Moves the position past lines the record now holds, `count` of them stored.
    bool advance(qint64 offset, qint64 count, QString* error);

private:
    qint64 startOffset(qint64 journalSize) const;

    QString journalPath;
    QString positionPath;
};
