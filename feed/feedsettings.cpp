/*
 * Builds feed settings by reading programmer.conf from each system folder and then the user
 * folder. Later files override `feed` and `feed-ca`, while `feed-identifiers` accumulate. An
 * unusable `feed` value adds a trouble message and clears the feed.
 */
#include "feedsettings.h"

#include "configurationfolders.h"
#include "datafile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr qint64 MaxSettingsFile = 1024 * 1024;

// QSettings reads a value with commas as a list: put it back as it was written.
QString textOf(const QVariant& value)
{
    return value.toStringList().join(QLatin1Char(',')).trimmed();
}

} // namespace

FeedSettings FeedSettings::load()
{
    const ConfigurationFolders folders = ConfigurationFolders::find();
    return loadFrom(folders.system, folders.user);
}

FeedSettings FeedSettings::loadFrom(const QStringList& systemFolders, const QString& userFolder)
{
    FeedSettings settings;
    // The first system folder is the most important one: read last, it stands over the others.
    for (auto folder = systemFolders.rbegin(); folder != systemFolders.rend(); ++folder)
        settings.readFile(*folder + QStringLiteral("/programmer.conf"));
    // Read after all system files, so its feed and feed-ca stand over theirs.
    if (!userFolder.isEmpty())
        settings.readFile(userFolder + QStringLiteral("/programmer.conf"));
    return settings;
}

void FeedSettings::readFile(const QString& file)
{
    // A missing, unreadable or over-1-MiB file is skipped whole before QSettings parses it.
    if (!QFileInfo::exists(file) || !DataFile::read(file, MaxSettingsFile).ok())
        return;
    const QSettings settings(file, QSettings::IniFormat);
    const QString feedText = textOf(settings.value(QStringLiteral("firmware/feed")));
    // An empty or absent key leaves the value from an earlier file in place.
    if (!feedText.isEmpty()) {
        QUrl url(feedText, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // A bad value here also drops a good feed from an earlier file, so configured() becomes
        // false.
        if (!url.isValid() || url.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            troubles << QCoreApplication::translate("FeedSettings",
                "В %1 feed = «%2»: ожидается адрес http:// или https://; лента не читается.")
                            .arg(file, feedText);
            feed = QUrl();
        } else {
            if (!url.path().endsWith(QLatin1Char('/')))
                url.setPath(url.path() + QLatin1Char('/'));
            feed = url;
        }
    }
    const QString caText = textOf(settings.value(QStringLiteral("firmware/feed-ca")));
    // A relative path is taken from the configuration file's own folder: certs/ca.pem in
    // /etc/x/programmer.conf becomes /etc/x/certs/ca.pem.
    if (!caText.isEmpty())
        ca = QDir::cleanPath(QFileInfo(file).dir().absoluteFilePath(caText));
    for (const QString& identifier :
        settings.value(QStringLiteral("firmware/feed-identifiers")).toStringList()) {
        const QString trimmed = identifier.trimmed();
        // Kept in first-seen order across files; blanks and duplicates are dropped.
        if (!trimmed.isEmpty() && !named.contains(trimmed))
            named << trimmed;
    }
}
