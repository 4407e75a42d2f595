#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

// What this account remembers of a feed between runs, in its own state folder (never the shared
// data folder, where another account could lower it): the highest serial accepted, so that an
// older catalogue played back is refused, and when the catalogue was last read and last tried.
class FeedState {
public:
    // $XDG_STATE_HOME/tarsvind-programmer (~/.local/state/tarsvind-programmer).
    static QString folder();
    // $XDG_CACHE_HOME/tarsvind-programmer/feed: downloads under way, named by their SHA-256.
    static QString partialFolder();

    // The state of the feed at `url`; a fresh one when nothing is known of it.
    static FeedState load(const QUrl& url, const QString& file = defaultFile());
    static QString defaultFile();
    // Written whole under its name; false with the reason in `error`.
    bool save(QString* error = nullptr) const;

    bool accepted() const { return serial >= 0; }
    qint64 serial = -1; // the last catalogue's serial accepted; -1 when none was
    QDateTime fetched; // when a catalogue was last accepted
    QDateTime tried; // when the feed was last asked, whatever came of it

private:
    QUrl url;
    QString file;
};
