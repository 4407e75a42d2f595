/*
 * Stores per-feed state in one JSON file, keyed by the fully encoded feed URL. load takes one
 * feed's entry and treats a missing or unreadable file as a fresh state. save rereads the whole
 * file and replaces only this feed's entry, so other feeds' serials survive.
 */
#include "feedstate.h"

#include "datafile.h"
#include "durablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

const QString Application = QStringLiteral("tarsvind-programmer");
constexpr qint64 MaxStateFile = 256 * 1024;

// An unset or relative XDG variable falls back to home: with no XDG_STATE_HOME and home /home/u,
// the result is /home/u/.local/state/tarsvind-programmer.
QString xdgFolder(const char* variable, const QString& fallback)
{
    const QString set = qEnvironmentVariable(variable);
    const QString base = QDir::isAbsolutePath(set) ? set : QDir::homePath() + fallback;
    return QDir::cleanPath(base) + QLatin1Char('/') + Application;
}

QJsonObject readAll(const QString& file)
{
    const DataFile::Reading read = DataFile::read(file, MaxStateFile);
    // An unreadable, oversized or non-JSON file yields an empty object, so every feed loads as
    // fresh.
    return read.ok() ? QJsonDocument::fromJson(read.bytes).object() : QJsonObject();
}

QString key(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

} // namespace

QString FeedState::folder() { return xdgFolder("XDG_STATE_HOME", QStringLiteral("/.local/state")); }

QString FeedState::partialFolder()
{
    return xdgFolder("XDG_CACHE_HOME", QStringLiteral("/.cache")) + QStringLiteral("/feed");
}

QString FeedState::defaultFile() { return folder() + QStringLiteral("/feed-state.json"); }

FeedState FeedState::load(const QUrl& url, const QString& file)
{
    FeedState state;
    state.url = url;
    state.file = file;
    const QJsonObject feed = readAll(file).value(key(url)).toObject();
    // JSON numbers are doubles, so a serial is exact only up to 2^53; a missing one gives -1,
    // nothing accepted.
    state.serial = qint64(feed.value("serial").toDouble(-1));
    // A missing or malformed time gives an invalid QDateTime.
    state.fetched = QDateTime::fromString(feed.value("fetched").toString(), Qt::ISODateWithMs);
    state.tried = QDateTime::fromString(feed.value("tried").toString(), Qt::ISODateWithMs);
    return state;
}

bool FeedState::save(QString* error) const
{
    if (!DurableFile::makeFolder(QFileInfo(file).absolutePath(), error))
        return false;
    // Every feed this account has read stays in the file: going back to an earlier URL must not
    // forget what its catalogue had reached.
    QJsonObject all = readAll(file);
    // Times are written in UTC only when valid, so a never-accepted feed has no "fetched" key.
    QJsonObject feed { { "serial", double(serial) } };
    if (fetched.isValid())
        feed.insert("fetched", fetched.toUTC().toString(Qt::ISODateWithMs));
    if (tried.isValid())
        feed.insert("tried", tried.toUTC().toString(Qt::ISODateWithMs));
    all.insert(key(url), feed);
    // The whole file is rewritten, including other feeds' entries read above.
    return DurableFile::write(file, QJsonDocument(all).toJson(QJsonDocument::Indented), error);
}
