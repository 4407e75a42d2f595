/*
 * Tests Language: which language it chooses from the command line, the TARSVIND_LANG environment
 * variable and the locale, and how withoutOption strips --lang from the arguments. It also checks
 * that installing a catalogue switches the texts of the core's libraries, while backups encode to
 * the same bytes in either language. cleanup removes and deletes every QTranslator child of the
 * application after each test. Every test therefore begins with the untranslated texts, which the
 * englishTexts table shows to be Russian.
 */
#include "backupformat.h"
#include "carfunctions.h"
#include "language.h"
#include "sessiontexts.h"
#include "settingsblock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTest>
#include <QTranslator>

class tst_Language : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void withoutOption_data();
    void withoutOption();
    void russianInstallsQtsOwnTexts();
    void englishTexts_data();
    void englishTexts();
    void backupsReadInEitherLanguage();
    // Qt runs this after every test function, and after every data row of a data-driven one.
    void cleanup();
};

namespace {

BackupRecord sampleRecord()
{
    // Built anew on each call. Two calls must give equal records, so that their encodings can be
    // compared byte for byte.
    BackupRecord record;
    record.identifier = QStringLiteral("A-120b-0500");
    record.serial = QStringLiteral("TCT-2026-000000000001");
    record.firmwareVersion = QStringLiteral("1.02.0034");
    // A fixed time: two records made a moment apart must not differ by their clock.
    record.time = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    record.carName = QStringLiteral("Лада Веста 2008");
    // Every byte starts as FlagOff, and the page is exactly SettingsBlock::Size long.
    record.page = QByteArray(SettingsBlock::Size, char(SettingsBlock::FlagOff));
    record.page[0] = char(0x01); // car 101
    record.page[1] = char(0x01);
    record.page[2] = char(SettingsBlock::FlagOn);
    // Sealed after the last byte is set, so nothing changes the page after sealing.
    SettingsBlock::seal(reinterpret_cast<quint8*>(record.page.data()));
    return record;
}

} // namespace

// Each test leaves the application as it found it: no catalogue installed.
void tst_Language::cleanup()
{
    // The list is copied before the loop, because deleting a translator changes the application's
    // children while they are being walked.
    const auto translators = QCoreApplication::instance()->findChildren<QTranslator*>();
    for (QTranslator* translator : translators) {
        // Each translator is taken out of the application before it is deleted.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void tst_Language::choose_data()
{
    // arguments includes the program name at index 0. An empty environment means the variable is
    // not set, and locale is a name passed to QLocale.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen");

    const QString none;
    const QStringList noArguments { QStringLiteral("prog") };
    QTest::newRow("Russian locale") << noArguments << none << "ru_RU"
                                    << "ru";
    // Only a Russian locale yields ru. Every other locale in the table, the C locale included,
    // falls back to en.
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
    // A locale-style value such as ru_RU.UTF-8 is accepted and read as ru.
    QTest::newRow("environment as a locale name") << noArguments << "ru_RU.UTF-8"
                                                  << "C"
                                                  << "ru";
    QTest::newRow("environment upper case") << noArguments << "EN"
                                            << "ru_RU"
                                            << "en";
    // An unknown value is skipped and the choice drops to the next source, here the Russian
    // locale.
    QTest::newRow("unknown environment passed over") << noArguments << "de"
                                                     << "ru_RU"
                                                     << "ru";
    QTest::newRow("option over environment") << QStringList { "prog", "--lang", "ru" } << "en"
                                             << "en_US"
                                             << "ru";
    QTest::newRow("option with =") << QStringList { "prog", "--lang=en" } << "ru"
                                   << "ru_RU"
                                   << "en";
    // Both --lang=value and --lang value count, and scanning continues past command words, so the
    // last one decides.
    QTest::newRow("last option wins")
        << QStringList { "prog", "--lang=en", "read", "--lang", "ru" } << none << "C"
        << "ru";
    QTest::newRow("unknown option passed over") << QStringList { "prog", "--lang", "fr" } << "ru"
                                                << "C"
                                                << "ru";
    QTest::newRow("option without value") << QStringList { "prog", "--lang" } << none << "ru_RU"
                                          << "ru";
    // Once "--" appears, what follows is a file name even if it looks like the option.
    QTest::newRow("after -- is a file name")
        << QStringList { "prog", "write", "--", "--lang=ru" } << none << "C"
        << "en";
    // arguments[0] is the program name and is never read as an option.
    QTest::newRow("program name is not an option") << QStringList { "--lang=ru" } << none << "C"
                                                   << "en";
}

void tst_Language::choose()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    // QProcessEnvironment starts empty, so the real environment of the test process cannot affect
    // the choice.
    QProcessEnvironment env;
    if (!environment.isEmpty())
        env.insert(QStringLiteral("TARSVIND_LANG"), environment);
    QCOMPARE(Language::choose(arguments, env, QLocale(locale)), chosen);
}

void tst_Language::withoutOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("rest");
    // Arguments without --lang come back unchanged, program name included.
    QTest::newRow("none") << QStringList { "prog", "read", "-o", "x.bin" }
                          << QStringList { "prog", "read", "-o", "x.bin" };
    QTest::newRow("separate value")
        << QStringList { "prog", "--lang", "en", "read" } << QStringList { "prog", "read" };
    QTest::newRow("joined value") << QStringList { "prog", "read", "--lang=ru" }
                                  << QStringList { "prog", "read" };
    // The option is removed with its value even when choose would pass over that value.
    QTest::newRow("unknown value still removed")
        << QStringList { "prog", "--lang", "fr", "info" } << QStringList { "prog", "info" };
    QTest::newRow("last without value")
        << QStringList { "prog", "info", "--lang" } << QStringList { "prog", "info" };
    // The --lang before "--" is removed, while the one after it stays as a file name.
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
    // The text comes from Qt's own QPlatformTheme context rather than the program's, so it is
    // translated only if Qt's catalogue was installed.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

// One text of each library below the core, made anew each time it is asked for.
QString textOf(const QString& which)
{
    // The branches are selected by the englishTexts data tags, so each tag must match a string
    // here exactly. The tag "setting title" matches none and falls through to the last line.
    if (which == "failure box")
        return SessionTexts::failure(0xB7, -3);
    if (which == "busy title")
        return SessionTexts::busyTitle();
    if (which == "backup refusal")
        return BackupFormat::problemText(BackupProblem::Damaged);
    if (which == "car function")
        return CarFunctions::name(CarFunctions::Kind::Status, 3);
    // Naming::Source asks for the name as documents give it. The table expects it to stay Russian
    // after English is installed.
    if (which == "car function, as documents name it")
        return CarFunctions::name(CarFunctions::Kind::Status, 3, CarFunctions::Naming::Source);
    // Takes the thirteenth title. QList::value gives an empty string if there are fewer titles.
    return SettingsBlock::settingTitles().value(12);
}

// The English catalogue is linked into whatever links the core, and reaches the texts of each
// library below it; without it the texts are the Russian ones.
void tst_Language::englishTexts_data()
{
    // The row tags double as the keys textOf uses to pick a text.
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    QTest::newRow("failure box") << "Чтение данных :\nожидание ответа от устройства"
                                 << "Data read :\nwaiting for the device to answer";
    QTest::newRow("busy title") << "Модуль занят"
                                << "Module busy";
    QTest::newRow("backup refusal") << "Файл резервной копии поврежден или неполон"
                                    << "The backup file is damaged or incomplete";
    QTest::newRow("setting title") << "Функция \"Комфорт\""
                                   << "\"Comfort\" function";
    QTest::newRow("car function") << "Багажник"
                                  << "Trunk";
    QTest::newRow("car function, as documents name it") << "Багажник"
                                                        << "Багажник";
}

void tst_Language::englishTexts()
{
    QFETCH(QString, russian);
    QFETCH(QString, english);
    const QString which = QString::fromLatin1(QTest::currentDataTag());
    // Compared before any catalogue is installed. cleanup of the previous row guarantees none is
    // left over.
    QCOMPARE(textOf(which), russian);
    // Only the English catalogue is installed here. The texts of the other libraries change
    // through it alone.
    QVERIFY(Language::install(*QCoreApplication::instance(), Language::english));
    QCOMPARE(textOf(which), english);
}

// Backups name the settings; a backup saved by the English program must read in the Russian one
// and the other way round, so the names in the file never follow the language.
void tst_Language::backupsReadInEitherLanguage()
{
    // Encoded before any catalogue is installed, so this is the untranslated program's output.
    const QByteArray russian = BackupFormat::encode(sampleRecord());
    QVERIFY(Language::install(*QCoreApplication::instance(), Language::english));
    // Confirms the catalogue is in effect for setting titles before the second encoding.
    QCOMPARE(SettingsBlock::settingTitles().first(), QStringLiteral("Brake pedal"));
    const QByteArray english = BackupFormat::encode(sampleRecord());
    // Byte equality shows the file's contents do not depend on the installed language.
    QCOMPARE(english, russian);
    const QJsonArray settings
        = QJsonDocument::fromJson(english).object().value("settings").toArray();
    // The stored setting name stays Russian even while English titles are shown.
    QCOMPARE(
        settings.first().toObject().value("name").toString(), QStringLiteral("Педаль тормоза"));
    const BackupReading reading = BackupFormat::decode(russian);
    // On failure, the decoder's message is printed.
    QVERIFY2(reading.ok(), qPrintable(reading.message));
}

QTEST_GUILESS_MAIN(tst_Language)
#include "tst_language.moc"
