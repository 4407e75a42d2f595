/*
 * Decides whether a MIME type has a handler by reading the mimeapps.list files and desktop entries
 * directly. Removed associations are gathered from every list first. The default and added
 * associations are then checked against those removals and against the desktop files that exist.
 * Last, every desktop entry in the applications folders is scanned for the type. readGroup() is
 * the one parser all of these steps share.
 */
#include "desktopassociations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

namespace {

// Lines "key=value" of one [group] of a desktop-style file, in file order.
QList<QPair<QString, QString>> readGroup(const QString& path, const QString& group)
{
    QList<QPair<QString, QString>> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // A header line opens or closes the wanted group, so keys before the first header, or
            // in any other group, are ignored.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // The check equals > 0 drops lines without '=' and lines with an empty key, such as blank
        // lines.
        if (inGroup && equals > 0)
            entries.append({ line.left(equals).trimmed(), line.mid(equals + 1).trimmed() });
    }
    return entries;
}

QStringList listValue(const QString& value)
{
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QStringList applicationDirs()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// A desktop file id names a file below an applications folder, '-' standing for '/'.
bool desktopFileExists(const QString& id)
{
    for (const QString& dir : applicationDirs()) {
        if (QFile::exists(QDir(dir).filePath(id)))
            return true;
        QString nested = id;
        // Each dash is tried as a folder separator on its own and then put back. For
        // "a-b-c.desktop" the tries are "a/b-c.desktop", then "a-b/c.desktop".
        for (int dash = nested.indexOf(QLatin1Char('-')); dash > 0;
             dash = nested.indexOf(QLatin1Char('-'), dash + 1)) {
            nested[dash] = QLatin1Char('/');
            if (QFile::exists(QDir(dir).filePath(nested)))
                return true;
            nested[dash] = QLatin1Char('-');
        }
    }
    return false;
}

// The mimeapps.list files, most important first: the user's, then the system's, then those
// kept beside the applications.
QStringList mimeappsLists()
{
    QStringList lists;
    const QStringList dirs
        = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)
        + applicationDirs();
    for (const QString& dir : dirs)
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    return lists;
}

bool declaredByDesktopEntry(const QString& mimeType, const QSet<QString>& removed)
{
    for (const QString& dir : applicationDirs()) {
        QDirIterator entries(
            dir, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            // The id is rebuilt from the path in the same way, so sub/x.desktop is checked against
            // the removals as "sub-x.desktop".
            const QString id
                = QDir(dir).relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (removed.contains(id))
                continue;
            bool declares = false;
            bool hidden = false;
            for (const auto& [key, value] : readGroup(path, QStringLiteral("Desktop Entry"))) {
                if (key == QLatin1String("MimeType"))
                    declares = listValue(value).contains(mimeType);
                else if (key == QLatin1String("Hidden"))
                    hidden = value == QLatin1String("true");
            }
            if (declares && !hidden)
                return true;
        }
    }
    return false;
}

} // namespace

bool DesktopAssociations::hasHandlerFor(const QString& mimeType)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    QSet<QString> removed;
    // All removals are collected before any addition is weighed, so a removal in a lower-priority
    // list also cancels an association named in a higher one.
    for (const QString& list : mimeappsLists()) {
        for (const auto& [key, value] : readGroup(list, QStringLiteral("Removed Associations"))) {
            if (key == mimeType) {
                const QStringList ids = listValue(value);
                removed.unite(QSet<QString>(ids.begin(), ids.end()));
            }
        }
    }
    for (const QString& list : mimeappsLists()) {
        for (const QString& group :
            { QStringLiteral("Default Applications"), QStringLiteral("Added Associations") }) {
            for (const auto& [key, value] : readGroup(list, group)) {
                if (key != mimeType)
                    continue;
                for (const QString& id : listValue(value)) {
                    // An id counts only when its desktop file is present, so an association that
                    // names no existing file is ignored.
                    if (!removed.contains(id) && desktopFileExists(id))
                        return true;
                }
            }
        }
    }
    return declaredByDesktopEntry(mimeType, removed);
#else
    Q_UNUSED(mimeType);
    // On other platforms no check is made, and a handler is assumed.
    return true;
#endif
}
