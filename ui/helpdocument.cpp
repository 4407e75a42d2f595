/*
 * Finds the user guide for the current translation, falling back to the Russian guide, and opens
 * it only when the desktop has a PDF handler.
 */
#include "helpdocument.h"

#include "desktopassociations.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#ifndef TARSVIND_DATA_DIR
// When this is left empty, the installed data folder is not searched.
#define TARSVIND_DATA_DIR ""
#endif

namespace {

const QString helpFolder = QStringLiteral("help/");
const QString russianGuide = QStringLiteral("Help.pdf");

} // namespace

QString HelpDocument::ownName()
{
    return tr("Help.pdf", "file name of the user guide in this language");
}

QString HelpDocument::ownRelativePath() { return helpFolder + ownName(); }

QString HelpDocument::path()
{
    const QString own = ownName();
    const QString document = find(own);
    // Without a translation, ownName() gives Help.pdf itself, so the Russian name is not searched
    // twice. A missing Russian guide yields an empty path.
    if (!document.isEmpty() || own == russianGuide)
        return document;
    return find(russianGuide);
}

bool HelpDocument::open()
{
    const QString document = path();
    if (document.isEmpty())
        return false;
    // The handler check runs first, so the opener is never called when nothing can show a PDF.
    return DesktopAssociations::hasHandlerFor(QStringLiteral("application/pdf"))
        && QDesktopServices::openUrl(QUrl::fromLocalFile(document));
}

QString HelpDocument::find(const QString& name)
{
    const QString helpDocument = helpFolder + name;
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList candidates { QDir::current().absoluteFilePath(helpDocument),
        programDir.absoluteFilePath(helpDocument),
        QDir::cleanPath(programDir.absoluteFilePath(QStringLiteral("../") + helpDocument)) };
    const QString dataDir = QString::fromUtf8(TARSVIND_DATA_DIR);
    if (!dataDir.isEmpty())
        candidates << QDir(dataDir).absoluteFilePath(helpDocument);
    for (const QString& candidate : candidates) {
        // isFile() keeps a folder of that name from counting, and the first match in candidate
        // order wins.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}
