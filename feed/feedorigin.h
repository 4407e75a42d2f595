#pragma once

#include <QString>
#include <QUrl>

// Where a copy of the firmware library came from, when a feed brought it: a small file beside the
// copy (FILE.origin) holding the address it was fetched from. It is only a note for a person
// (`firmware` says "from the feed HOST"); nothing is trusted or offered because of it.
class FeedOrigin {
public:
    // Written beside `copy` unless a note is there already; false when it could not be.
    static bool record(const QString& copy, const QUrl& source);
    // The address noted beside `copy`; empty for a file copied in by hand.
    static QUrl of(const QString& copy);
    static QString pathFor(const QString& copy);
};
