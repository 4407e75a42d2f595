#pragma once

#include "feedhttp.h"
#include "feedindex.h"
#include "feedreport.h"
#include "feedsettings.h"
#include "feedstate.h"
#include "firmwarelibrary.h"
#include "journal.h"
#include "trustconfiguration.h"

#include <QStringList>

#include <functional>

// One reading of the feed: the catalogue fetched and believed only when signed by a trusted key,
// not older than the last one accepted and not expired; then, for every identifier this bench
// has met (its journal) or is told of (the configuration), the catalogue's newest file when it is
// newer than anything the library holds, each checked (size, SHA-256, its own signature) before
// it enters the library. Nothing a failing server does changes what the library holds.
class FeedUpdate {
public:
    struct Options {
        FeedHttp::Limits limits;
        QString stateFile = FeedState::defaultFile();
        QString partialFolder = FeedState::partialFolder();
        QString language = QStringLiteral("ru"); // of the notes
        // Called as a file comes: false stops it (kept to be resumed).
        std::function<bool(const FeedIndex::Entry&, qint64 done, qint64 total)> progress;
    };

    FeedUpdate(const FeedSettings& settings, const TrustConfiguration& trust,
        const FirmwareLibrary& library, const Journal& journal, const Options& options);
    FeedReport run();
    // The lock a reading holds beside its state: two readings of one account (the programmer's
    // in the background and the command line's, two programmers) would write the same partial
    // files and state.
    static QString lockFile(const QString& stateFile)
    {
        return stateFile + QStringLiteral(".lock");
    }

    // When the catalogue was last accepted, from the state alone (nothing fetched).
    static QDateTime lastFetched(const FeedSettings& settings, const QString& stateFile);

private:
    FeedReport read(FeedReport report);
    bool readIndex(FeedHttp& http, FeedReport& report, FeedState& state, FeedIndex& index);
    QStringList wanted() const;
    bool newerThanLibrary(const FeedIndex::Entry& entry) const;

    FeedSettings settings;
    TrustConfiguration trust;
    FirmwareLibrary library;
    Journal journal;
    Options options;
};
