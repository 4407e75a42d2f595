#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Where this bench takes its firmware from, read from configuration only, as trust is: `feed`
// (the catalogue's folder, http or https), `feed-ca` (a private certificate authority's PEM file
// that alone vouches for the server) and `feed-identifiers` (identifiers to fetch besides those
// the journal has seen) under [firmware] in tarsvind-programmer/programmer.conf, the system's
// and the user's. The user's `feed` and `feed-ca` stand over the system's; identifiers add up.
class FeedSettings {
public:
    static FeedSettings load();
    // The same from the folders given, the user's last (for tests and for load()).
    static FeedSettings loadFrom(const QStringList& systemFolders, const QString& userFolder);

    bool configured() const { return feed.isValid() && !feed.isEmpty(); }
    // The catalogue's folder, ending in '/', so that index.json and the files resolve within it.
    QUrl url() const { return feed; }
    QUrl indexUrl() const { return feed.resolved(QUrl(QStringLiteral("index.json"))); }
    QString caFile() const { return ca; }
    QStringList identifiers() const { return named; }
    // What is wrong with the configuration, for a person: a feed that is no http(s) URL.
    QStringList problems() const { return troubles; }

private:
    void readFile(const QString& file);

    QUrl feed;
    QString ca;
    QStringList named;
    QStringList troubles;
};
