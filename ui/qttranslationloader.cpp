/*
 * Loads Qt's Russian catalogue from Qt's translations folder and installs it on the application,
 * whatever the system's locale is.
 */
#include "qttranslationloader.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool QtTranslationLoader::install(QCoreApplication& app)
{
    // "qt_ru" gathers the catalogues of Qt's modules (qtbase_ru and the others).
    auto* translator = new QTranslator(&app);
    const bool loaded
        = translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // A translator that failed to load or install is deleted at once instead of staying as an idle
    // child of app.
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
