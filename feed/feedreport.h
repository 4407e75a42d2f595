#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

// What one reading of the feed came to: whether its catalogue was accepted (and if not, why, as a
// stable kind), and each file it was asked for.
struct FeedReport {
    enum class Problem {
        None,
        NoFeed, // no feed in the configuration
        Unreachable, // the server did not answer as a server should (down, slow, refused, TLS)
        Untrusted, // the catalogue is signed by a key this bench does not trust, or a withdrawn one
        BadSignature, // its signature is missing, is no signature or does not verify
        Replayed, // its serial is lower than one accepted before
        Expired, // its time has passed
        Garbage, // it is no catalogue (not JSON, fields missing, too large)
        Busy, // another program of this account is reading the feed now
    };
    struct File {
        QString identifier;
        QString version;
        QUrl url;
        qint64 size = 0;
        QByteArray sha256;
        QString notes; // in the language asked for, else the other
        bool kept = false; // newly in the library
        bool alreadyKept = false; // the library held these bytes already
        QString kind; // why not: hash-mismatch, too-large, bad-signature, feed-unreachable, ...
        QString message;
        QString path; // the library's copy
        bool ok() const { return kept || alreadyKept; }
    };

    Problem problem = Problem::None;
    QString message; // what went wrong with the catalogue, for a person
    QUrl feed;
    qint64 serial = -1; // of the catalogue read now; -1 when none was accepted
    QDateTime expires;
    QDateTime lastFetched; // when a catalogue was last accepted, this time or before
    QList<File> files;

    // "feed-unreachable", "feed-untrusted", ...; empty when the catalogue was accepted.
    static QString kindOf(Problem problem);
    QString kind() const { return kindOf(problem); }
    // Files newly in the library.
    int brought() const;
    // Files asked for that did not come.
    int failed() const;
};
