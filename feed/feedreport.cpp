/*
 * Turns a report's catalogue problem into a stable kind string, and counts its files by outcome.
 */
#include "feedreport.h"

QString FeedReport::kindOf(Problem problem)
{
    // Each enumerator has its own case and there is no default, so the fallback below is reached
    // only by a value outside the enumeration.
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::NoFeed:
        return QStringLiteral("no-feed");
    case Problem::Unreachable:
        return QStringLiteral("feed-unreachable");
    case Problem::Untrusted:
        return QStringLiteral("feed-untrusted");
    case Problem::BadSignature:
        return QStringLiteral("feed-bad-signature");
    case Problem::Replayed:
        return QStringLiteral("feed-replayed");
    case Problem::Expired:
        return QStringLiteral("feed-expired");
    case Problem::Garbage:
        return QStringLiteral("feed-garbage");
    case Problem::Busy:
        return QStringLiteral("feed-busy");
    }
    return QString();
}

int FeedReport::brought() const
{
    int count = 0;
    // Counts only files new to the library, not ones it already held.
    for (const File& file : files)
        count += file.kept ? 1 : 0;
    return count;
}

int FeedReport::failed() const
{
    int count = 0;
    // A file the library already held counts as neither brought nor failed.
    for (const File& file : files)
        count += file.ok() ? 0 : 1;
    return count;
}
