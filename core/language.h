#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;
class QProcessEnvironment;

// The language the programs speak: Russian or English. Chosen once at start-up, before the first
// text is made, from the command line, then the environment, then the system's locale.
class Language {
public:
    static const QString russian; // "ru"
    static const QString english; // "en"

    // "ru" or "en": `--lang xx` / `--lang=xx` wins, then TARSVIND_LANG, then `systemLocale`
    // (Russian for a Russian locale, English for any other, "C" and POSIX included). A value
    // that names neither language is passed over, as if it were not given.
    static QString choose(const QStringList& arguments, const QProcessEnvironment& environment,
        const QLocale& systemLocale = QLocale::system());

    // The first value of a language option in `arguments` that names neither language ("de", or
    // nothing after a last "--lang"), for a program that refuses it rather than pass it over.
    static std::optional<QString> unknownValue(const QStringList& arguments);

    // `arguments` without the language option and its value, which no other option parser knows.
    // Only options before a "--" are looked at: what follows is a file name, whatever it reads.
    static QStringList withoutOption(const QStringList& arguments);

    // Installs on `app` the catalogues of `language`: for English our own, whichever of them the
    // program has linked in; for Russian Qt's own (its dialogs and buttons are English without
    // it). False when a catalogue the language needs was not found: the texts then stay in the
    // language of the source, Russian for ours and English for Qt's.
    static bool install(QCoreApplication& app, const QString& language);

    // The resource paths of our English catalogues, for whoever needs to check they are linked.
    static QStringList ownCatalogues();

private:
    static QString fromArguments(const QStringList& arguments);
    static QString normalised(const QString& value);
    static bool installCatalogue(QCoreApplication& app, const QString& path);
};
