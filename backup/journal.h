#pragma once

#include "journalentry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The journal of operations: JSON Lines, one entry per line, only ever appended to. Each line
// goes to the file in one write and is flushed to the disk before append() returns, so a
// program that dies loses at most the line it was writing, and never an earlier one.
class Journal {
public:
    struct Reading {
        QList<JournalEntry> entries;
        int skipped = 0; // lines that were not whole entries, such as one torn by a crash
        QStringList damagedFiles; // the journals those lines are in
        // Journals that could not be read at all (another account's, not a regular file), each
        // with its reason: said, never taken for an empty journal.
        QStringList unreadableFiles;
    };

    explicit Journal(const QString& path = defaultPath());
    // <DataFolder>/journal-<machine tag>.jsonl: this machine's own, so machines that share the
    // data folder never append to one file (appends to a network or synced file interleave or
    // conflict).
    static QString defaultPath();
    QString path() const { return filePath; }

    // False, with the system's reason in `error`, when the line could not be written.
    bool append(const JournalEntry& entry, QString* error = nullptr) const;
    // As append(), with `room` more bytes held on the disk behind the line, so that the lines
    // that follow it (a write's progress and end) still fit once the disk is full. Where the file
    // system cannot hold room, the line is written all the same; where the disk has no room for
    // both, nothing is written.
    bool appendKeepingRoom(const JournalEntry& entry, qint64 room, QString* error = nullptr) const;
    // The room a write's start line keeps: its progress lines and its end line (a firmware
    // write's dozen lines of under 2 KB each), with a margin.
    static constexpr qint64 RoomForAWrite = 32 * 1024;
    // Every journal of the folder in time order: this one, every machine's journal-*.jsonl and
    // the single journal.jsonl of earlier versions.
    Reading read() const;
    QStringList files() const;

    // The journal as a person reads it: one entry per operation. A write's start line gives way
    // to its end line; a start line that never got one is shown as interrupted, unless the
    // process that wrote it is still running on this machine (then it stays "started").
    static QList<JournalEntry> history(const QList<JournalEntry>& lines);
    // The writes to this module that started on this machine and never ended, their process
    // gone, with the blocks their last progress line counted. Only whoever holds the module may
    // call them cut off: nobody else can be writing it. An empty identifier matches any: a
    // module without firmware may not tell its own.
    QList<JournalEntry> unfinished(const QString& identifier, const QString& serial) const;
    static QList<JournalEntry> unfinished(
        const QList<JournalEntry>& lines, const QString& identifier, const QString& serial);
    // The last write to this module that began on this machine (a save, a restore or a firmware
    // write), as the history shows it; nothing when there is none. The identifier as for
    // unfinished().
    std::optional<JournalEntry> lastWrite(const QString& identifier, const QString& serial) const;
    static std::optional<JournalEntry> lastWrite(
        const QList<JournalEntry>& lines, const QString& identifier, const QString& serial);
    // The start line of each unfinished write closed with an Interrupted line of the same id;
    // returns those lines (also when the journal could not be written, `error` then says why).
    QList<JournalEntry> closeUnfinished(
        const QString& identifier, const QString& serial, QString* error = nullptr) const;
    // The same over the lines of this journal as read() gave them.
    QList<JournalEntry> closeUnfinished(const QList<JournalEntry>& lines, const QString& identifier,
        const QString& serial, QString* error = nullptr) const;

    // An id for the lines of one write, and this machine's name as the lines record it.
    static QString newId();
    static QString hostName();
    // Puts on a start line what tells whether its writer still runs: this process, this
    // machine, this boot and the process's start time; clearRunning() takes it off again.
    static void markRunning(JournalEntry& entry);
    static void clearRunning(JournalEntry& entry);
    // Whether a line was written on this machine: by its machine tag, read from this machine's
    // own journal (older lines: by host name).
    static bool thisMachine(const JournalEntry& line);

private:
    static void readFile(const QString& path, bool foreign, bool own, Reading& reading);

    QString filePath;
};
