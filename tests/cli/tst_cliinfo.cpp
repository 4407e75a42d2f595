#include "clifoldertest.h"
#include "clirun.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// The command line as a script sees it, arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run. Here: info, cars and settings:
// what a module tells, and how a module that cannot tell it is said.
class tst_CliInfo : public CliFolderTest {
    Q_OBJECT
private slots:
    void init();

    void settingsInEnglishKeepTheirDocumentNames();
    void info_data();
    void info();
    void moduleFailure();
    void settingsAndCars();
    void erasedPage();
    void moduleWithoutFirmware();
    void unreadableDatabaseCode();
};

void tst_CliInfo::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_CliInfo::info_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("path");
    QTest::newRow("one") << "one" << QStringList { "info", "--json" } << "TCT-2026-000000000001"
                         << "sim:1";
    QTest::newRow("second of two by path")
        << "two" << QStringList { "--path", "sim:2", "info", "--json" } << "TCT-2026-000000000002"
        << "sim:2";
}

void tst_CliInfo::info()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, arguments);
    QFETCH(QString, serial);
    QFETCH(QString, path);
    const CliRun run = cli(arguments, scenario);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject info = run.json();
    QCOMPARE(info.value("path").toString(), path);
    QCOMPARE(info.value("version").toString(), QStringLiteral("1.02.0034"));
    QCOMPARE(info.value("serial").toString(), serial);
    QCOMPARE(info.value("identifier").toString(), QStringLiteral("T-0102-0300"));
    QCOMPARE(info.value("flashSize").toInteger(), 2 * 1024 * 1024);
    QCOMPARE(info.value("settingsReadable").toBool(), true);
    const QJsonObject functionality = info.value("functionality").toObject();
    QVERIFY(functionality.value("firmware").toBool() && functionality.value("database").toBool()
        && functionality.value("settings").toBool());
    const QList<JournalEntry> entries = journal();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].operation, JournalEntry::Operation::Info);
    QCOMPARE(entries[0].serial, serial);
}

// The box the programmer would show goes to stderr, and nothing to stdout.
void tst_CliInfo::moduleFailure()
{
    const CliRun run = cli({ "info", "--json" }, "fault=noanswer@1");
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("module-failed"));
    QVERIFY2(run.errText().contains("Ошибка!") && run.errText().contains("ожидание ответа"),
        run.err.constData());
}

// The table is for reading and speaks the user's language; the document is for scripts and names
// the settings as backups do, the same in every language.
void tst_CliInfo::settingsInEnglishKeepTheirDocumentNames()
{
    QProcessEnvironment environment = CliRun::environment("one", folder->path());
    environment.insert("TARSVIND_LANG", "en");
    const CliRun table = CliRun::runIn({ "settings" }, environment, folder->path());
    QCOMPARE(table.exitCode, 0);
    const QStringList lines = table.outText().split('\n');
    QVERIFY2(lines.value(0).startsWith("Car: 101 "), table.out.constData());
    // Columns padded to their widest cell, as a person reads a table.
    QCOMPARE(lines.value(1), QStringLiteral(" 1  on   Brake pedal (not available)"));
    QCOMPARE(lines.value(3), QStringLiteral(" 3  off  Engine running"));
    QCOMPARE(lines.value(14), QStringLiteral("14  on   Factory alarm control"));

    const CliRun document = CliRun::runIn({ "settings", "--json" }, environment, folder->path());
    QCOMPARE(document.exitCode, 0);
    const QJsonArray list = document.json().value("settings").toArray();
    QCOMPARE(list.first().toObject().value("name").toString(), QStringLiteral("Педаль тормоза"));
}

void tst_CliInfo::settingsAndCars()
{
    const CliRun settings = cli({ "settings", "--json" });
    QCOMPARE(settings.exitCode, 0);
    const QJsonObject car = settings.json().value("car").toObject();
    QCOMPARE(car.value("number").toInt(), 101);
    QCOMPARE(car.value("name").toString(), QStringLiteral("Лада Веста 2008"));
    const QJsonArray list = settings.json().value("settings").toArray();
    QCOMPARE(list.size(), 14);
    QStringList states;
    for (const QJsonValue& value : list) {
        const QJsonObject setting = value.toObject();
        QCOMPARE(setting.value("index").toInt(), states.size() + 1);
        QVERIFY(!setting.value("name").toString().isEmpty());
        states << QStringLiteral("%1%2")
                      .arg(int(setting.value("on").toBool()))
                      .arg(int(setting.value("offered").toBool()));
    }
    // The simulated page switches every third setting off; car 101 has no brake pedal, doors,
    // central locking or sequential unlocking. Locking and unlocking are offered all the same:
    // the car's factory alarm can be controlled.
    QCOMPARE(states.join(' '), QStringLiteral("10 11 01 11 10 01 11 11 01 11 11 00 11 11"));
    QCOMPARE(list[0].toObject().value("name").toString(), QStringLiteral("Педаль тормоза"));

    const CliRun cars = cli({ "cars", "--json" });
    QCOMPARE(cars.exitCode, 0);
    const QJsonArray all = cars.json().value("cars").toArray();
    QVERIFY(all.size() > 10);
    const QJsonObject first = all.first().toObject();
    QCOMPARE(first.value("number").toInt(), 101);
    QCOMPARE(first.value("name").toString(), QStringLiteral("Лада Веста 2008"));
    // Car 101's functions are named as the table's columns, in Russian in every language.
    const QJsonObject boot = first.value("status").toArray().first().toObject();
    QCOMPARE(boot.value("code").toInt(), 3);
    QCOMPARE(boot.value("name").toString(), QStringLiteral("Багажник"));
    const QJsonObject alarm = first.value("control").toArray().first().toObject();
    QCOMPARE(alarm.value("code").toInt(), 3);
    QCOMPARE(alarm.value("name").toString(), QStringLiteral("Управление штатной сигнализацией"));
    QCOMPARE(alarm.value("comment").toString(), QStringLiteral("Иммобилайзер штатный"));
    QCOMPARE(cli({ "cars", "--json", "--lang", "en" }).json(), cars.json());
    // The table for a person names them in the chosen language.
    const QString table = cli({ "cars", "--lang", "en" }).outText();
    QVERIFY2(table.startsWith("101  Лада Веста 2008  ")
            && table.contains("  status: Trunk, Hood, Ignition, "),
        qPrintable(table.left(200)));
    // The columns line up: every status begins where the first one does.
    const QStringList rows = table.split('\n', Qt::SkipEmptyParts);
    const qsizetype column = rows.first().indexOf("status: ");
    for (const QString& row : rows)
        QCOMPARE(row.indexOf("status: "), column);
}

// An erased page is not shown as settings: `settings` says how to write it anew, `set` without a
// car cannot.
void tst_CliInfo::erasedPage()
{
    const CliRun settings = cli({ "settings" }, "erasedpage");
    QCOMPARE(settings.exitCode, 5);
    QVERIFY(settings.out.isEmpty());
    QVERIFY2(settings.errText().contains("повреждена или стёрта")
            && settings.errText().contains("tarsvind-cli set --car"),
        settings.err.constData());
    const CliRun set = cli({ "set", "--off", "2", "--json" }, "erasedpage");
    QCOMPARE(set.exitCode, 2);
    QCOMPARE(set.error().value("kind").toString(), QStringLiteral("car-required"));
    QCOMPARE(cli({ "settings" }, "erasedpage").exitCode, 5);
}

// A module without firmware offers nothing but a firmware write.
void tst_CliInfo::moduleWithoutFirmware()
{
    const CliRun info = cli({ "info", "--json" }, "blank");
    QCOMPARE(info.exitCode, 0);
    const QJsonObject functionality = info.json().value("functionality").toObject();
    QVERIFY(functionality.value("firmware").toBool());
    QVERIFY(!functionality.value("database").toBool());
    QVERIFY(!functionality.value("settings").toBool());
    QCOMPARE(info.json().value("settingsReadable").toBool(), false);

    const CliRun settings = cli({ "settings" }, "blank");
    QCOMPARE(settings.exitCode, 5);
    QVERIFY2(settings.errText().contains("не читаются"), settings.err.constData());
}

// A car database whose function code is not hexadecimal: the warning says so in words.
void tst_CliInfo::unreadableDatabaseCode()
{
    const CliRun run = cli({ "cars" }, "badcode");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errText().contains("у автомобиля 901 код функции статуса не шестнадцатеричный"),
        run.err.constData());
    QVERIFY(!run.errText().contains("!!!"));
    QVERIFY(run.outText().contains("901  Тестовый автомобиль"));
    QVERIFY(cli({ "cars", "--quiet" }, "badcode").err.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CliInfo)
#include "tst_cliinfo.moc"
