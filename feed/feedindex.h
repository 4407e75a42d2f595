#pragma once

#include "firmwareversion.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The catalogue a firmware feed publishes (index.json): a serial the publisher raises with every
// change, the moment after which the catalogue is no longer believed, and the firmware files with
// what each must be (its size and SHA-256 are checked before anything else of it).
struct FeedIndex {
    // A catalogue is a few lines per file: anything larger is no catalogue and is not read.
    static constexpr qint64 MaxSize = 1024 * 1024;
    // A firmware file is far smaller; a catalogue that promises more is not believed.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    struct Entry {
        QString identifier;
        FirmwareVersion version;
        QString file; // as written, relative to the catalogue
        qint64 size = 0;
        QByteArray sha256; // 64 lower-case hex digits
        QString notesRu;
        QString notesEn;
        // The file's address, `file` taken relative to the catalogue's.
        QUrl url(const QUrl& index) const;
    };

    qint64 serial = 0;
    QDateTime expires;
    QList<Entry> firmware;

    // The catalogue, or nothing with what is wrong in `problem`. An entry that breaks the form
    // (a version that is not one, a hash that is not hex) makes the whole catalogue garbage: its
    // publisher made a mistake, and guessing around it would hide that.
    static std::optional<FeedIndex> parse(const QByteArray& bytes, QString* problem);
    bool expired(const QDateTime& now) const { return expires <= now; }
    // The newest entry for the identifier, nothing when the catalogue has none.
    std::optional<Entry> newestFor(const QString& identifier) const;
};
