#include "language.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTest>

class tst_Language : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void withoutOption_data();
    void withoutOption();
    void russianInstallsQtsOwnTexts();
};

void tst_Language::choose_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen");

    const QString none;
    const QStringList noArguments { QStringLiteral("prog") };
    QTest::newRow("Russian locale") << noArguments << none << "ru_RU"
                                    << "ru";
    QTest::newRow("Ukrainian locale") << noArguments << none << "uk_UA"
                                      << "en";
    QTest::newRow("English locale") << noArguments << none << "en_US"
                                    << "en";
    QTest::newRow("German locale") << noArguments << none << "de_DE"
                                   << "en";
    QTest::newRow("C locale") << noArguments << none << "C"
                              << "en";
    QTest::newRow("environment over locale") << noArguments << "en"
                                             << "ru_RU"
                                             << "en";
    QTest::newRow("environment ru") << noArguments << "ru"
                                    << "C"
                                    << "ru";
    QTest::newRow("environment as a locale name") << noArguments << "ru_RU.UTF-8"
                                                  << "C"
                                                  << "ru";
    QTest::newRow("environment upper case") << noArguments << "EN"
                                            << "ru_RU"
                                            << "en";
    QTest::newRow("unknown environment passed over") << noArguments << "de"
                                                     << "ru_RU"
                                                     << "ru";
    QTest::newRow("option over environment") << QStringList { "prog", "--lang", "ru" } << "en"
                                             << "en_US"
                                             << "ru";
    QTest::newRow("option with =") << QStringList { "prog", "--lang=en" } << "ru"
                                   << "ru_RU"
                                   << "en";
    QTest::newRow("last option wins")
        << QStringList { "prog", "--lang=en", "read", "--lang", "ru" } << none << "C"
        << "ru";
    QTest::newRow("unknown option passed over") << QStringList { "prog", "--lang", "fr" } << "ru"
                                                << "C"
                                                << "ru";
    QTest::newRow("option without value") << QStringList { "prog", "--lang" } << none << "ru_RU"
                                          << "ru";
    QTest::newRow("after -- is a file name")
        << QStringList { "prog", "write", "--", "--lang=ru" } << none << "C"
        << "en";
    QTest::newRow("program name is not an option") << QStringList { "--lang=ru" } << none << "C"
                                                   << "en";
}

void tst_Language::choose()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    QProcessEnvironment env;
    if (!environment.isEmpty())
        env.insert(QStringLiteral("TARSVIND_LANG"), environment);
    QCOMPARE(Language::choose(arguments, env, QLocale(locale)), chosen);
}

void tst_Language::withoutOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("rest");
    QTest::newRow("none") << QStringList { "prog", "read", "-o", "x.bin" }
                          << QStringList { "prog", "read", "-o", "x.bin" };
    QTest::newRow("separate value")
        << QStringList { "prog", "--lang", "en", "read" } << QStringList { "prog", "read" };
    QTest::newRow("joined value") << QStringList { "prog", "read", "--lang=ru" }
                                  << QStringList { "prog", "read" };
    QTest::newRow("unknown value still removed")
        << QStringList { "prog", "--lang", "fr", "info" } << QStringList { "prog", "info" };
    QTest::newRow("last without value")
        << QStringList { "prog", "info", "--lang" } << QStringList { "prog", "info" };
    QTest::newRow("file name after --") << QStringList { "prog", "--lang=en", "write", "--",
        "--lang=ru" } << QStringList { "prog", "write", "--", "--lang=ru" };
}

void tst_Language::withoutOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, rest);
    QCOMPARE(Language::withoutOption(arguments), rest);
}

void tst_Language::russianInstallsQtsOwnTexts()
{
    // Debian ships Qt's catalogues with qt6-translations-l10n, which the setup installs.
    QVERIFY(Language::install(*QCoreApplication::instance(), Language::russian));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

QTEST_GUILESS_MAIN(tst_Language)
#include "tst_language.moc"
