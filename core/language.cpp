/*
 * Picks the program's language from the command line, then the TARSVIND_LANG variable, then the
 * system locale. It also strips the language option from the arguments before other parsers see
 * them, and installs the matching translation catalogues. Option scanning starts after the program
 * name and stops at "--".
 */
#include "language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QTranslator>

const QString Language::russian = QStringLiteral("ru");
const QString Language::english = QStringLiteral("en");

namespace {
const QString optionName = QStringLiteral("--lang");
const QString optionPrefix = QStringLiteral("--lang=");
const QString endOfOptions = QStringLiteral("--");
const char* const environmentName = "TARSVIND_LANG";
}

QString Language::choose(const QStringList& arguments, const QProcessEnvironment& environment,
    const QLocale& systemLocale)
{
    const QString asked = fromArguments(arguments);
    if (!asked.isEmpty())
        return asked;
    const QString fromEnvironment
        = normalised(environment.value(QString::fromLatin1(environmentName)));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return systemLocale.language() == QLocale::Russian ? russian : english;
}

// The "--" itself is kept in the result, along with everything after it.
QStringList Language::withoutOption(const QStringList& arguments)
{
    QStringList rest;
    bool options = true;
    // The program's own name is never an option, whatever it is called.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (i == 0 || !options) {
            rest << argument;
            continue;
        }
        if (argument == endOfOptions)
            options = false;
        if (argument == optionName) {
            // A trailing "--lang" with no value is dropped; the increment just ends the loop.
            ++i; // its value goes with it
            continue;
        }
        if (argument.startsWith(optionPrefix))
            continue;
        rest << argument;
    }
    return rest;
}

// Values that name neither language are skipped here, so "--lang ru --lang=de" still gives "ru".
QString Language::fromArguments(const QStringList& arguments)
{
    // The last one given wins, as with any other repeated option.
    QString chosen;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == endOfOptions)
            break;
        QString value;
        if (argument == optionName && i + 1 < arguments.size())
            value = arguments.at(++i);
        else if (argument.startsWith(optionPrefix))
            value = argument.mid(optionPrefix.size());
        const QString known = normalised(value);
        if (!known.isEmpty())
            chosen = known;
    }
    return chosen;
}

// A "--lang" at the very end yields an empty string, which names no language and is returned.
std::optional<QString> Language::unknownValue(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == endOfOptions)
            break;
        std::optional<QString> value;
        if (argument == optionName)
            value = i + 1 < arguments.size() ? arguments.at(++i) : QString();
        else if (argument.startsWith(optionPrefix))
            value = argument.mid(optionPrefix.size());
        if (value && normalised(*value).isEmpty())
            return value;
    }
    return std::nullopt;
}

// A prefix counts only when a separator follows it: "EN-us" gives "en", while "english" gives
// empty.
QString Language::normalised(const QString& value)
{
    // "ru_RU.UTF-8" names Russian as well as "ru" does: a locale name is what people reach for.
    const QString lower = value.trimmed().toLower();
    for (const QString& language : { russian, english }) {
        if (lower == language || lower.startsWith(language + QLatin1Char('_'))
            || lower.startsWith(language + QLatin1Char('-'))
            || lower.startsWith(language + QLatin1Char('.')))
            return language;
    }
    return {};
}

QStringList Language::ownCatalogues()
{
    return { QStringLiteral(":/i18n/tarsvind_core_en.qm"),
        QStringLiteral(":/i18n/tarsvind_screens_en.qm") };
}

// Russian installs only Qt's catalogue. English installs whichever of our own catalogues exist,
// and returns true if at least one loads.
bool Language::install(QCoreApplication& app, const QString& language)
{
    if (language == russian) {
        // "qt_ru" gathers the catalogues of Qt's modules (qtbase_ru and the others).
        return installCatalogue(
            app, QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_ru.qm"));
    }
    bool any = false;
    for (const QString& path : ownCatalogues()) {
        if (QFileInfo::exists(path))
            any = installCatalogue(app, path) || any;
    }
    return any;
}

bool Language::installCatalogue(QCoreApplication& app, const QString& path)
{
    // Parented to `app`, so an installed translator lives as long as the application. One that
    // fails to load or install is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(path) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
