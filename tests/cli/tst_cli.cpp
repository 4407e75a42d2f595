#include "backupfile.h"
#include "clirun.h"
#include "journal.h"
#include "machineid.h"
#include "modulelock.h"
#include "presetformat.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

// The command line as a script sees it: arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run.
class tst_Cli : public QObject {
    Q_OBJECT
private slots:
    void init();

    void helpAndUsage_data();
    void helpAndUsage();
    void language_data();
    void language();
    void settingsInEnglishKeepTheirDocumentNames();
    void list_data();
    void list();
    void moduleChoice_data();
    void moduleChoice();
    void waitsForModule();
    void history();

    void info_data();
    void info();
    void moduleFailure();
    void settingsAndCars();
    void setSavesVerifiesAndBacksUp();
    void setRefused_data();
    void setRefused();
    void settingsTheCarDoesNotOfferAreLeftAsHeld_data();
    void settingsTheCarDoesNotOfferAreLeftAsHeld();
    void verificationMismatch();
    void setWithoutRoomForItsBackup();
    void fullDiskRefusesTheWrite_data();
    void fullDiskRefusesTheWrite();
    void dataFolderIsPrivate();
    void erasedPage();
    void moduleWithoutFirmware();
    void backupToFile();
    void backupWithoutRoomForIt();
    void restore();
    void restoreRefused_data();
    void restoreRefused();
    void flashRefused_data();
    void flashRefused();
    void flash_data();
    void flash();
    void flashOnTerminal_data();
    void flashOnTerminal();
    void flashEach();
    void busyModule();
    void terminationSignals_data();
    void terminationSignals();
    void killedInTheMiddleOfAWrite();

    void flashAll();
    void flashAllWithAFailure();
    void chosenBySerial_data();
    void chosenBySerial();
    void flashEachRetriesAFailedModule();
    void failuresAsJson_data();
    void failuresAsJson();
    void errorKindsDocumentedAlike();
    void busyModuleOnALine();
    void setRepairsAnErasedPage();
    void settingsByName();
    void historyTellsTheJob();
    void refusedWritesAreJournalled();
    void quietAndProgress();
    void fileCheckedBeforeTheWait();
    void confirmedWithStderrInAPipe();
    void unreadableDatabaseCode();

private:
    QString firmware(const QString& name, const QByteArray& devID = QByteArray("T\x01\x02\x03", 4));
    QList<JournalEntry> journal() const;
    std::optional<JournalEntry> lastOf(JournalEntry::Operation operation) const;
    QStringList backups() const;
    // The kinds of failure a document lists: README.md's table, or a man page's list.
    static QSet<QString> documentedKinds(const QString& file);
    CliRun cli(const QStringList& arguments, const QString& scenario = "one",
        const QByteArray& input = {});
    std::unique_ptr<QTemporaryDir> folder;
};

void tst_Cli::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

CliRun tst_Cli::cli(const QStringList& arguments, const QString& scenario, const QByteArray& input)
{
    return CliRun::run(arguments, scenario, folder->path(), input);
}

void tst_Cli::helpAndUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("help") << QStringList { "--help" } << 0 << "Коды завершения"
                          << "";
    QTest::newRow("version") << QStringList { "--version" } << 0 << "tarsvind-cli 1.2.4494"
                             << "";
    QTest::newRow("nothing") << QStringList {} << 2 << ""
                             << "Не указана команда";
    QTest::newRow("unknown command") << QStringList { "format" } << 2 << ""
                                     << "Неизвестная команда: format";
    QTest::newRow("setting out of range") << QStringList { "set", "--on", "15" } << 2 << ""
                                          << "от 1 до 14";
    // list tells the bus as it is now; waiting is for the commands that need a module.
    QTest::newRow("wait on list") << QStringList { "--wait=20", "list" } << 2 << ""
                                  << "--wait не относится к команде list";
}

void tst_Cli::helpAndUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    const CliRun run = cli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.outText().contains(stdoutHas), run.out.constData());
    QVERIFY2(run.errText().contains(stderrHas), run.err.constData());
    // A usage error says nothing on stdout, where a script would take it for a result.
    if (exitCode != 0)
        QVERIFY(run.out.isEmpty());
}

void tst_Cli::list_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("none") << "none" << QStringList {};
    QTest::newRow("one") << "one" << QStringList { "sim:1" };
    QTest::newRow("two") << "two" << QStringList { "sim:1", "sim:2" };
}

void tst_Cli::list()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, paths);
    const CliRun run = cli({ "list", "--json" }, scenario);
    // No module is no list: said on stderr, status 3, and the error in the document.
    if (paths.isEmpty()) {
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.error().value("kind").toString(), QStringLiteral("no-module"));
        QVERIFY2(run.errText().contains("Модуль не подключен."), run.err.constData());
        QCOMPARE(cli({ "list" }, scenario).outText(), QString());
        return;
    }
    QCOMPARE(run.exitCode, 0);
    const QJsonArray modules = run.json().value("modules").toArray();
    QStringList listed;
    for (const QJsonValue& module : modules)
        listed << module.toObject().value("path").toString();
    QCOMPARE(listed, paths);
    if (!paths.isEmpty())
        QCOMPARE(modules.first().toObject().value("usbSerial").toString(),
            QStringLiteral("TCT-2026-000000000001"));

    const CliRun text = cli({ "list" }, scenario);
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.outText().count('\n'), paths.size());
    QVERIFY(text.outText().startsWith("sim:1  TCT-2026-000000000001\n"));

    // The serial number a script knows chooses among them.
    const CliRun chosen = cli(
        { "list", "--serial", "TCT-2026-00000000000" + QString::number(paths.size()) }, scenario);
    QCOMPARE(chosen.exitCode, 0);
    QCOMPARE(chosen.outText().count('\n'), 1);
    QVERIFY(chosen.outText().startsWith(paths.last() + "  "));
}

void tst_Cli::moduleChoice_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no module") << "none" << QStringList { "info" } << "Модуль не подключен.";
    QTest::newRow("two modules without a path")
        << "two" << QStringList { "info", "--json" } << "Подключено несколько модулей (2)";
    QTest::newRow("a path that is not there")
        << "one" << QStringList { "settings", "--path", "sim:7" } << "Модуль sim:7 не подключен.";
    QTest::newRow("waited for in vain")
        << "none" << QStringList { "--wait=1", "info" } << "Модуль не подключен.";
    QTest::newRow("a serial that is not there")
        << "two" << QStringList { "info", "--serial", "TCT-7" }
        << "Модуль с серийным номером TCT-7 не подключен.";
}

void tst_Cli::moduleChoice()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = cli(arguments, scenario);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.errText().contains(message), run.err.constData());
    if (arguments.contains("--json"))
        QCOMPARE(run.error().value("exit").toInt(), 3);
    else
        QVERIFY(run.out.isEmpty());
}

void tst_Cli::waitsForModule()
{
    const CliRun waited = cli({ "--wait", "info", "--json" }, "late=600");
    QCOMPARE(waited.exitCode, 0);
    QCOMPARE(waited.json().value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
}

void tst_Cli::history()
{
    const Journal journal(folder->path() + "/data/journal-" + MachineId::tag() + ".jsonl");
    JournalEntry save;
    save.time = QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30), Qt::UTC);
    save.operation = JournalEntry::Operation::SettingsSave;
    save.identifier = "T-0102-0300";
    save.serial = "TCT-1";
    save.carAfter = JournalEntry::Car { 101, "Лада" };
    save.firmwareBefore = "1.02.0034";
    save.succeeded = true;
    JournalEntry flash = save;
    flash.operation = JournalEntry::Operation::FirmwareWrite;
    flash.firmwareAfter = "1.03.4501";
    flash.succeeded = false;
    flash.errors = { "Ошибка! Запись прошивки" };
    flash.blocksWritten = 96;
    flash.blocksTotal = 256;
    QVERIFY(journal.append(save));
    // The torn line is another bench's, in its own journal beside this machine's: the note
    // names that file.
    const QString torn = QFileInfo(journal.path()).dir().filePath("journal-bench2.jsonl");
    QFile file(torn);
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"time\": torn\n");
    file.close();
    QVERIFY(journal.append(flash));

    const CliRun run = cli({ "history", "--json" }, "none");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errText().contains(torn) && !run.errText().contains(journal.path()),
        qPrintable(run.errText()));
    const QJsonObject document = run.json();
    QCOMPARE(document.value("skipped").toInt(), 1);
    const QJsonArray entries = document.value("entries").toArray();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].toObject().value("operation").toString(), QStringLiteral("settings-save"));
    QCOMPARE(entries[0].toObject().value("carAfter").toObject().value("name").toString(),
        QStringLiteral("Лада"));
    QCOMPARE(entries[1].toObject().value("result").toString(), QStringLiteral("failed"));
    QVERIFY(run.errText().contains("пропущено повреждённых строк: 1"));

    const CliRun text = cli({ "history" }, "none");
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].contains("запись прошивки") && lines[1].contains("ошибка")
        && lines[1].contains("Запись прошивки"));
    // Only the firmware write has a version after.
    QVERIFY2(lines[0].contains("прошивка 1.02.0034  ") && !lines[0].contains("->"),
        qPrintable(lines[0]));
    QVERIFY2(lines[1].contains("прошивка 1.02.0034 -> 1.03.4501")
            && lines[1].contains("записано блоков 96 из 256"),
        qPrintable(lines[1]));

    // A serial number the journal never saw is said, not answered by an empty list; one it
    // knows whose lines are all left out says that none are shown.
    const CliRun unknown = cli({ "history", "--serial", "nosuch", "--json" }, "none");
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.error().value("kind").toString(), QStringLiteral("not-in-journal"));
    QVERIFY2(unknown.errText().contains("В журнале нет модуля с серийным номером nosuch."),
        unknown.err.constData());
    const CliRun none = cli({ "history", "--serial", "TCT-1", "--since", "2030-01-01" }, "none");
    QCOMPARE(none.exitCode, 0);
    QVERIFY(none.out.isEmpty());
    QVERIFY2(none.errText().contains("Таких записей в журнале нет"), none.err.constData());
}

QString tst_Cli::firmware(const QString& name, const QByteArray& devID)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(4);
    section.devID = devID;
    section.revisionMinor = 3;
    section.revision = 4501;
    ScenarioBuilder::stampVersion(section);
    const QString path = folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ScenarioBuilder::firmwareFile({ section }));
    return path;
}

QList<JournalEntry> tst_Cli::journal() const
{
    return Journal(folder->path() + "/data/journal-" + MachineId::tag() + ".jsonl").read().entries;
}

std::optional<JournalEntry> tst_Cli::lastOf(JournalEntry::Operation operation) const
{
    std::optional<JournalEntry> found;
    for (const JournalEntry& entry : journal()) {
        if (entry.operation == operation)
            found = entry;
    }
    return found;
}

QStringList tst_Cli::backups() const
{
    const QString dir = folder->path() + "/data/backups/T-0102-0300-TCT-2026-000000000001";
    QStringList paths;
    for (const QString& name : QDir(dir).entryList({ "*.json" }, QDir::Files, QDir::Name))
        paths << dir + '/' + name;
    return paths;
}

void tst_Cli::info_data()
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

void tst_Cli::info()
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
void tst_Cli::moduleFailure()
{
    const CliRun run = cli({ "info", "--json" }, "fault=noanswer@1");
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("module-failed"));
    QVERIFY2(run.errText().contains("Ошибка!") && run.errText().contains("ожидание ответа"),
        run.err.constData());
}

// What the machine's locale, TARSVIND_LANG and --lang make of the help and of a usage error,
// the latter told in the parser's words when Qt's own catalogue follows the choice.
void tst_Cli::language_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen"); // TARSVIND_LANG
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<bool>("russian");
    const QString none;
    QTest::newRow("C locale") << "C" << none << QStringList {} << false;
    QTest::newRow("POSIX locale") << "POSIX" << none << QStringList {} << false;
    QTest::newRow("English locale") << "en_US.UTF-8" << none << QStringList {} << false;
    QTest::newRow("German locale") << "de_DE.UTF-8" << none << QStringList {} << false;
    QTest::newRow("Russian locale") << "ru_RU.UTF-8" << none << QStringList {} << true;
    QTest::newRow("environment over locale") << "ru_RU.UTF-8"
                                             << "en" << QStringList {} << false;
    QTest::newRow("environment ru") << "C"
                                    << "ru" << QStringList {} << true;
    QTest::newRow("--lang over locale")
        << "ru_RU.UTF-8" << none << QStringList { "--lang", "en" } << false;
    QTest::newRow("--lang= over environment") << "C"
                                              << "en" << QStringList { "--lang=ru" } << true;
}

void tst_Cli::language()
{
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    QFETCH(QStringList, option);
    QFETCH(bool, russian);
    QProcessEnvironment environment = CliRun::environment("one", folder->path());
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANGUAGE", "TARSVIND_LANG" })
        environment.remove(name);
    environment.insert("LANG", locale);
    if (!chosen.isEmpty())
        environment.insert("TARSVIND_LANG", chosen);

    const CliRun help
        = CliRun::runIn(option + QStringList { "--help" }, environment, folder->path());
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.outText().startsWith(
                 russian ? "Использование: tarsvind-cli" : "Usage: tarsvind-cli [options] COMMAND"),
        help.out.constData());

    const CliRun misuse
        = CliRun::runIn(option + QStringList { "info", "--json=yes" }, environment, folder->path());
    QCOMPARE(misuse.exitCode, 2);
    QCOMPARE(misuse.errText().trimmed(),
        russian ? QStringLiteral("Параметр --json не принимает значения.\n"
                                 "Справка: tarsvind-cli info --help")
                : QStringLiteral("Option --json takes no value.\nHelp: tarsvind-cli info --help"));
}

// The table is for reading and speaks the user's language; the document is for scripts and names
// the settings as backups do, the same in every language.
void tst_Cli::settingsInEnglishKeepTheirDocumentNames()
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

void tst_Cli::settingsAndCars()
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

void tst_Cli::setSavesVerifiesAndBacksUp()
{
    const CliRun set = cli({ "set", "--car", "102", "--on", "3", "--off", "2", "--json" });
    QCOMPARE(set.exitCode, 0);
    QCOMPARE(set.json().value("car").toObject().value("number").toInt(), 102);
    const QString backup = set.json().value("backup").toString();
    QVERIFY(backups().contains(backup));
    // The backup holds the page as it was before the save.
    const BackupReading before = BackupFile::read(backup);
    QVERIFY(before.ok());
    QCOMPARE(before.record.carNumber(), quint16(101));
    QVERIFY(before.record.settingOn(1));
    QVERIFY(!before.record.settingOn(2));

    // The next command, another process, finds the module as the save left it.
    const CliRun settings = cli({ "settings", "--json" });
    QCOMPARE(settings.exitCode, 0);
    QCOMPARE(settings.json().value("car").toObject().value("number").toInt(), 102);
    const QJsonArray list = settings.json().value("settings").toArray();
    QCOMPARE(list[1].toObject().value("on").toBool(), false);
    QCOMPARE(list[2].toObject().value("on").toBool(), true);

    const std::optional<JournalEntry> save = lastOf(JournalEntry::Operation::SettingsSave);
    QVERIFY(save);
    QVERIFY(save->succeeded);
    QCOMPARE(save->carBefore->number, quint16(101));
    QCOMPARE(save->carAfter->number, quint16(102));
    QCOMPARE(save->backupPath, backup);

    // Asked for what the module already holds, it does not write.
    const QList<JournalEntry> earlier = journal();
    const int saves = int(std::count_if(earlier.begin(), earlier.end(), [](const JournalEntry& e) {
        return e.operation == JournalEntry::Operation::SettingsSave;
    }));
    const CliRun same = cli({ "set", "--car", "102", "--on", "3" });
    QCOMPARE(same.exitCode, 0);
    QVERIFY(same.errText().contains("запись не нужна"));
    const QList<JournalEntry> after = journal();
    QCOMPARE(int(std::count_if(after.begin(), after.end(),
                 [](const JournalEntry& e) {
                     return e.operation == JournalEntry::Operation::SettingsSave;
                 })),
        saves);

    const CliRun byName = cli({ "set", "--car-name", "kia rio 2010" });
    QCOMPARE(byName.exitCode, 0);
    QVERIFY(byName.outText().startsWith(QStringLiteral("Автомобиль: 103 Kia Rio 2010")));
}

void tst_Cli::setRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("car not in the database")
        << QStringList { "set", "--car", "9999" } << "Автомобиля 9999 нет в базе модуля";
    QTest::newRow("name not in the database") << QStringList { "set", "--car-name", "Trabant" }
                                              << "Автомобиля «Trabant» нет в базе модуля";
}

// Nothing is written: the page is as it was, and the journal says the save was refused, and why.
void tst_Cli::setRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errText().contains(message), run.err.constData());
    const std::optional<JournalEntry> save = lastOf(JournalEntry::Operation::SettingsSave);
    QVERIFY(save);
    QVERIFY(save->refused && !save->succeeded && save->id.isEmpty());
    QVERIFY(save->errors.join(' ').contains(message));
    QCOMPARE(
        cli({ "settings", "--json" }).json().value("car").toObject().value("number").toInt(), 101);
}

void tst_Cli::settingsTheCarDoesNotOfferAreLeftAsHeld_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QString>("named");
    // Car 101 controls the factory alarm but not central locking: locking stays offered, as the
    // settings panel offers it. It has no door status: the doors are not offered, and on.
    QTest::newRow("lock, offered through the factory alarm")
        << QStringList { "set", "--on", "9" } << 9 << true << true << QString();
    QTest::newRow("doors switched off: left on, named so") << QStringList { "set", "--off",
        "5" } << 5 << false << true << QStringLiteral("«Двери» (вкл.)");
    QTest::newRow("the same in English") << QStringList { "--lang", "en", "set", "--off", "5" } << 5
                                         << false << true << QStringLiteral("“Doors” (on)");
}

// One rule for every setting the car does not offer: what `settings` calls not available is
// left as the module holds it, named with the value it keeps, and nothing else is.
void tst_Cli::settingsTheCarDoesNotOfferAreLeftAsHeld()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, setting);
    QFETCH(bool, offered);
    QFETCH(bool, after);
    QFETCH(QString, named);
    const auto shown = [this](int index) {
        return cli({ "settings", "--json" })
            .json()
            .value("settings")
            .toArray()
            .at(index - 1)
            .toObject();
    };
    QCOMPARE(shown(setting).value("offered").toBool(), offered);

    const CliRun run = cli(arguments + QStringList { "--json" });

    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(shown(setting).value("on").toBool(), after);
    QCOMPARE(
        run.json().value("leftOut").toArray(), offered ? QJsonArray() : QJsonArray { setting });
    if (!named.isEmpty())
        QVERIFY2(run.errText().contains(named), run.err.constData());
}

void tst_Cli::verificationMismatch()
{
    const CliRun run = cli({ "set", "--off", "4", "--json" }, "mismatch");
    QCOMPARE(run.exitCode, 6);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("verify-mismatch"));
    QVERIFY2(run.errText().contains("не совпадают"), run.err.constData());
    const QList<JournalEntry> entries = journal();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.last().operation, JournalEntry::Operation::SettingsSave);
    QVERIFY(!entries.last().succeeded);
}

// The backup due before the save cannot be written: the module is left as it was, and the
// script is told.
void tst_Cli::setWithoutRoomForItsBackup()
{
    QVERIFY(QDir().mkpath(folder->filePath("data")));
    QFile standIn(folder->filePath("data/backups"));
    QVERIFY(standIn.open(QIODevice::WriteOnly));
    standIn.close();

    const CliRun set = cli({ "set", "--car", "102", "--json" });
    QCOMPARE(set.exitCode, 5);
    QCOMPARE(set.error().value("kind").toString(), QStringLiteral("backup-not-kept"));
    QVERIFY2(set.errText().contains("Невозможно сохранить резервную копию"), set.err.constData());
    QVERIFY(standIn.remove());
    const CliRun settings = cli({ "settings", "--json" });
    QCOMPARE(settings.exitCode, 0);
    QCOMPARE(settings.json().value("car").toObject().value("number").toInt(), 101);
}

void tst_Cli::fullDiskRefusesTheWrite_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("set") << QStringList { "set", "--off", "2", "--json" } << 5;
    QTest::newRow("flash") << QStringList { "flash", "FILE", "--yes", "--json" } << 5;
    QTest::newRow("backup") << QStringList { "backup", "--json" } << 5;
    QTest::newRow("backup to a file") << QStringList { "backup", "OUT", "--json" } << 4;
}

// A disk that fills up while the backup is written: the error shows only once the data is on
// its way to the disk. Stood in for by the process's file-size limit, which fails a write past
// it as a full disk would. No backup is named, nothing is written to the module.
void tst_Cli::fullDiskRefusesTheWrite()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    arguments.replaceInStrings("FILE", firmware("good.bin"));
    arguments.replaceInStrings("OUT", folder->filePath("out/backup.json"));
    QVERIFY(QDir().mkpath(folder->filePath("out")));
    const QByteArray before = cli({ "settings", "--json" }).out;
    QVERIFY(QFile::remove(folder->filePath("data/journal-" + MachineId::tag() + ".jsonl")));
    QDir(folder->filePath("data/backups")).removeRecursively();

    QProcess process;
    process.setProcessEnvironment(CliRun::environment("one", folder->path()));
    // Room for the module's state and the journal's first lines, none for a whole backup.
    process.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 3000, 3000 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(CLI_PROGRAM, arguments);
    QVERIFY(process.waitForFinished(60000));

    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    const QJsonObject error = QJsonDocument::fromJson(process.readAllStandardOutput())
                                  .object()
                                  .value("error")
                                  .toObject();
    QCOMPARE(error.value("exit").toInt(), exitCode);
    QVERIFY(error.value("message").toString().contains("Невозможно сохранить резервную копию"));
    QVERIFY2(err.contains("Невозможно сохранить резервную копию"), qPrintable(err));
    QVERIFY2(!err.contains("Резервная копия:"), qPrintable(err));
    QVERIFY(backups().isEmpty());
    QVERIFY(!QFile::exists(folder->filePath("out/backup.json")));
    QCOMPARE(cli({ "settings", "--json" }).out, before);
    // No line says a write began: none did.
    for (const JournalEntry& entry : journal())
        QVERIFY(entry.stage != JournalEntry::Stage::Started && entry.id.isEmpty());
}

// The data folder and what is in it are the user's alone, whatever the umask: each backup
// holds a serial number and a customer's car.
void tst_Cli::dataFolderIsPrivate()
{
    QProcess process;
    process.setProcessEnvironment(CliRun::environment("one", folder->path()));
    process.setChildProcessModifier([] { ::umask(0); });
    process.start(CLI_PROGRAM, { "backup" });
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString data = folder->filePath("data");
    const QStringList folders = { data, data + "/backups", QFileInfo(backups().first()).path() };
    for (const QString& path : folders)
        QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
    for (const QString& path :
        { backups().first(), data + "/journal-" + MachineId::tag() + ".jsonl" }) {
        QCOMPARE(QFileInfo(path).permissions(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);
    }
}

// An erased page is not shown as settings: `settings` says how to write it anew, `set` without a
// car cannot.
void tst_Cli::erasedPage()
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
void tst_Cli::moduleWithoutFirmware()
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

void tst_Cli::backupToFile()
{
    const CliRun stored = cli({ "backup", "--json" });
    QCOMPARE(stored.exitCode, 0);
    QCOMPARE(backups(), QStringList { stored.json().value("backup").toString() });

    // A folder that is not there is not made: a mistyped path is told, not followed.
    const QString file = folder->filePath("copy/page.json");
    const CliRun nowhere = cli({ "backup", file, "--json" });
    QCOMPARE(nowhere.exitCode, 4);
    QCOMPARE(nowhere.error().value("kind").toString(), QStringLiteral("file-unwritable"));
    QVERIFY(!QFileInfo::exists(folder->filePath("copy")));
    QVERIFY(QDir().mkpath(folder->filePath("copy")));
    const CliRun copied = cli({ "backup", file, "--json" });
    QCOMPARE(copied.exitCode, 0);
    QCOMPARE(copied.json().value("backup").toString(), file);
    const BackupReading reading = BackupFile::read(file);
    QVERIFY(reading.ok());
    QCOMPARE(reading.record.serial, QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(reading.record.carNumber(), quint16(101));
    QCOMPARE(reading.record.carName, QStringLiteral("Лада Веста 2008"));

    // A file that is there is replaced only when the user says so.
    QCOMPARE(cli({ "set", "--car", "102" }).exitCode, 0);
    const CliRun again = cli({ "backup", file, "--json" });
    QCOMPARE(again.exitCode, 2);
    QCOMPARE(again.error().value("kind").toString(), QStringLiteral("no-terminal"));
    QCOMPARE(BackupFile::read(file).record.carNumber(), quint16(101));
    QCOMPARE(cli({ "backup", file, "--yes" }).exitCode, 0);
    QCOMPARE(BackupFile::read(file).record.carNumber(), quint16(102));

    // Into a folder: a file named after the module and the time.
    const CliRun into = cli({ "backup", folder->filePath("copy"), "--json" });
    QCOMPARE(into.exitCode, 0);
    const QString named = into.json().value("backup").toString();
    QVERIFY2(QFileInfo(named).fileName().startsWith("T-0102-0300-TCT-2026-000000000001-"),
        qPrintable(named));
    QCOMPARE(QFileInfo(named).path(), folder->filePath("copy"));
    QVERIFY(BackupFile::read(named).ok());
    // The journal says backup, with the file made.
    const std::optional<JournalEntry> entry = lastOf(JournalEntry::Operation::Backup);
    QVERIFY(entry && entry->succeeded);
    QCOMPARE(entry->backupPath, named);
}

// The page is whole, but its copy cannot be written: the reason given is the folder's, not a
// damaged page the technician would then go and restore.
void tst_Cli::backupWithoutRoomForIt()
{
    QVERIFY(QDir().mkpath(folder->filePath("data")));
    QFile standIn(folder->filePath("data/backups"));
    QVERIFY(standIn.open(QIODevice::WriteOnly));
    standIn.close();

    const CliRun run = cli({ "backup", "--json" });
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("backup-not-kept"));
    QVERIFY2(run.errText().contains("Невозможно сохранить резервную копию"), run.err.constData());
    QVERIFY2(!run.errText().contains("повреждена"), run.err.constData());
}

void tst_Cli::restore()
{
    const QString file = folder->filePath("before.json");
    QCOMPARE(cli({ "backup", file }).exitCode, 0);
    QCOMPARE(cli({ "set", "--car", "102", "--off", "1" }).exitCode, 0);

    const CliRun restored = cli({ "restore", file, "--json" });
    QCOMPARE(restored.exitCode, 0);
    QCOMPARE(restored.json().value("car").toObject().value("number").toInt(), 101);
    QCOMPARE(restored.json().value("settings").toArray()[0].toObject().value("on").toBool(), true);
    QCOMPARE(
        cli({ "settings", "--json" }).json().value("car").toObject().value("number").toInt(), 101);
    const std::optional<JournalEntry> entry = lastOf(JournalEntry::Operation::Restore);
    QVERIFY(entry);
    QVERIFY(entry->succeeded);
    QCOMPARE(entry->carBefore->number, quint16(102));
    QCOMPARE(entry->carAfter->number, quint16(101));
}

void tst_Cli::restoreRefused_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged file") << "T-0102-0300"
                                  << "TCT-2026-000000000001" << true << QStringList {} << 4
                                  << "поврежден или неполон";
    // No identifier: no file at all, which is named.
    QTest::newRow("missing file") << ""
                                  << "" << true << QStringList {} << 4 << "missing.json: ";
    QTest::newRow("another device")
        << "X-0908-0700"
        << "TCT-2026-000000000001" << false << QStringList { "--yes" } << 4 << "";
    QTest::newRow("another serial, nobody to ask")
        << "T-0102-0300"
        << "TCT-OTHER" << false << QStringList {} << 2 << "--yes";
    QTest::newRow("another serial, confirmed")
        << "T-0102-0300"
        << "TCT-OTHER" << false << QStringList { "--yes" } << 0 << "";
}

void tst_Cli::restoreRefused()
{
    QFETCH(QString, identifier);
    QFETCH(QString, serial);
    QFETCH(bool, damaged);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QList<bool> flags(14, false);
    BackupRecord record;
    record.identifier = identifier;
    record.serial = serial;
    record.firmwareVersion = "1.02.0034";
    record.time = QDateTime::currentDateTimeUtc();
    record.page = ScenarioBuilder::settingsPage(104, flags);
    const QString file = folder->filePath(identifier.isEmpty() ? "missing.json" : "other.json");
    if (!identifier.isEmpty())
        QVERIFY(BackupFile::write(record, file).ok());
    if (damaged && !identifier.isEmpty()) {
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadWrite));
        written.resize(written.size() / 2);
    }

    const CliRun run = cli(QStringList { "restore", file, "--progress" } + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errText().contains(message), run.err.constData());
    // A file that is no backup is refused before the module's database is read.
    QCOMPARE(run.errText().contains("Чтение базы автомобилей"), !damaged);
    const int car
        = cli({ "settings", "--json" }).json().value("car").toObject().value("number").toInt();
    QCOMPARE(car, exitCode == 0 ? 104 : 101);
}

void tst_Cli::flashRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad CRC-32") << "bad-crc.bin" << QStringList { "--yes" } << 4
                                << "CRC32 файла некорректна";
    QTest::newRow("another device")
        << "other.bin" << QStringList { "--yes" } << 4 << "другого устройства";
    QTest::newRow("missing") << "missing.bin" << QStringList { "--yes" } << 4 << "не читается";
    QTest::newRow("no terminal to confirm") << "good.bin" << QStringList {} << 2 << "--yes";
    QTest::newRow("bench, bad CRC-32")
        << "bad-crc.bin" << QStringList { "--yes", "--each" } << 4 << "CRC32 файла некорректна";
}

void tst_Cli::flashRefused()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    firmware("good.bin");
    firmware("other.bin", QByteArray("X\x09\x08\x07", 4));
    QByteArray broken = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(4) });
    broken[broken.size() / 2] = char(broken[broken.size() / 2] ^ 0x40);
    QFile bad(folder->filePath("bad-crc.bin"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(broken);
    bad.close();

    const CliRun run = cli(QStringList { "flash", folder->filePath(file) } + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errText().contains(message, Qt::CaseInsensitive), run.err.constData());
    QVERIFY(run.out.isEmpty());
    // Journalled as refused where the module was there to name it; never begun.
    for (const JournalEntry& entry : journal()) {
        QCOMPARE(entry.operation, JournalEntry::Operation::FirmwareWrite);
        QVERIFY(entry.refused && entry.id.isEmpty());
    }
    QCOMPARE(journal().size(), options.contains("--each") ? 0 : 1);
}

void tst_Cli::flash_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("settings backed up first") << "one" << true;
    // A module whose page is erased is written all the same, and the journal says no backup
    // could be taken.
    QTest::newRow("erased page, no backup") << "erased" << false;
}

void tst_Cli::flash()
{
    QFETCH(QString, scenario);
    QFETCH(bool, backedUp);
    const QString file = firmware("good.bin");
    const CliRun run = cli({ "flash", file, "--yes", "--json", "--progress" }, scenario);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject result = run.json();
    QCOMPARE(result.value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(result.value("versionBefore").toString(), QStringLiteral("1.02.0034"));
    QVERIFY(result.value("versionAfter").isString());
    QCOMPARE(backups().contains(result.value("backup").toString()), backedUp);
    // Off a terminal, asked for, the progress comes as a line per tenth, the last one whole.
    QVERIFY2(run.errText().contains("Запись прошивки 100%\n"), run.err.constData());
    for (const QString& line : run.errText().split('\n')) {
        if (line.startsWith("Запись прошивки "))
            QVERIFY2(line.endsWith("0%"), qPrintable(line));
    }
    QVERIFY(!run.err.contains('\r'));
    const std::optional<JournalEntry> entry = lastOf(JournalEntry::Operation::FirmwareWrite);
    QVERIFY(entry);
    QVERIFY(entry->succeeded);
    QCOMPARE(entry->firmwareFile, QStringLiteral("good.bin"));
    QCOMPARE(entry->backupPath, result.value("backup").toString());
    QCOMPARE(entry->noBackup, !backedUp);
}

void tst_Cli::flashOnTerminal_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("language");
    QTest::newRow("yes") << QByteArray("да\n") << 0 << "ru";
    QTest::newRow("y") << QByteArray("y\n") << 0 << "ru";
    QTest::newRow("no") << QByteArray("n\n") << 2 << "ru";
    QTest::newRow("just Enter") << QByteArray("\n") << 2 << "ru";
    QTest::newRow("English yes") << QByteArray("yes\n") << 0 << "en";
    QTest::newRow("English just Enter") << QByteArray("\n") << 2 << "en";
}

// On a terminal the command line asks before it writes, and draws its progress as a bar that
// is redrawn in place.
void tst_Cli::flashOnTerminal()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    QFETCH(QString, language);
    const bool russian = language == "ru";
    const QString file = firmware("good.bin");
    const CliRun run
        = CliRun::onTerminal({ "--lang", language, "flash", file }, "one", folder->path(), answer);
    QCOMPARE(run.exitCode, exitCode);
    const QString shown = run.outText();
    QVERIFY2(shown.contains(russian ? "Записать прошивку good.bin (версия 1.03.4501) в модуль "
                                      "TCT-2026-000000000001 (версия 1.02.0034)? [д/Н]"
                                    : "Write firmware good.bin (version 1.03.4501) to module "
                                      "TCT-2026-000000000001 (version 1.02.0034)? [y/N]"),
        qPrintable(shown));
    const std::optional<JournalEntry> entry = lastOf(JournalEntry::Operation::FirmwareWrite);
    QVERIFY(entry);
    QCOMPARE(entry->succeeded, exitCode == 0);
    QCOMPARE(entry->refused, exitCode != 0);
    const QString writing = russian ? "Запись прошивки" : "Writing firmware";
    if (exitCode == 0) {
        QVERIFY2(
            shown.contains("\r" + writing + " [" + QString(40, '#') + "] 100%"), qPrintable(shown));
        QVERIFY(!shown.contains(writing + " 100%"));
    } else {
        QVERIFY(shown.contains(russian ? "Прошивка не записана." : "Firmware not written."));
    }
}

// A box of three modules, one after the other, until the operator interrupts; one that fails
// gets its line and the bench goes on with the next.
void tst_Cli::flashEach()
{
    const QString file = firmware("good.bin");
    const CliRun failing = cli({ "flash", file, "--yes", "--each" }, "each=2,fault=noanswer@1");
    QCOMPARE(failing.exitCode, 5);
    const QStringList failed = failing.outText().split('\n', Qt::SkipEmptyParts);
    // A line per module, then the summary: what was written, what was not and why.
    QVERIFY2(failed.size() == 5, qPrintable(failing.outText() + failing.errText()));
    QCOMPARE(failed[2], QStringLiteral("Записано: 1 (TCT-2026-000000000002)"));
    QCOMPARE(failed[3], QStringLiteral("Не записано: 1"));
    QVERIFY2(failed[4].startsWith("  TCT-2026-000000000001: Ошибка!"), qPrintable(failed[4]));
    QVERIFY2(failing.errText().contains("Ожидание следующего модуля…"), failing.err.constData());
    QVERIFY2(failed[0].startsWith("?\t") && failed[0].contains("ошибка: Ошибка!"),
        qPrintable(failed[0]));
    QVERIFY2(failed[1].startsWith("TCT-2026-000000000002\t") && failed[1].endsWith("успешно"),
        qPrintable(failed[1]));
    QFile::remove(folder->path() + "/data/journal-" + MachineId::tag() + ".jsonl");

    const CliRun run = cli({ "flash", file, "--yes", "--each" }, "each=3");
    QVERIFY2(run.exitCode == 0, qPrintable(run.outText() + run.errText()));
    const QStringList lines = run.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[3],
        QStringLiteral("Записано: 3 (TCT-2026-000000000001, TCT-2026-000000000002, "
                       "TCT-2026-000000000003)"));
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(lines[k].startsWith(QStringLiteral("TCT-2026-00000000000%1\t").arg(k + 1)),
            qPrintable(lines[k]));
        QVERIFY(lines[k].endsWith(QStringLiteral("успешно")));
    }
    int written = 0;
    for (const JournalEntry& entry : journal())
        written += entry.operation == JournalEntry::Operation::FirmwareWrite && entry.succeeded;
    QCOMPARE(written, 3);
}

// The programmer holds the module: the command line waits a few seconds, then says it is busy
// and leaves the module alone.
void tst_Cli::busyModule()
{
    // The simulated module's lock: the lock file with its path added.
    ModuleLock held(folder->path() + "/module.lock.sim%3A1");
    QVERIFY(held.acquire(0));
    QElapsedTimer waited;
    waited.start();
    const CliRun run = cli({ "info", "--json" });
    QCOMPARE(run.exitCode, 3);
    QVERIFY(waited.elapsed() >= ModuleLock::DefaultWaitMs);
    QVERIFY2(run.errText().contains("Модуль занят"), run.err.constData());
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("busy"));
    QVERIFY(journal().isEmpty());
    held.release();
    QCOMPARE(cli({ "info" }).exitCode, 0);
}

// SIGTERM (as Ctrl+C) ends a wait for a module at once, and lets a firmware write under way
// finish.
// Whether the process has a handler of its own for the signal (the kernel's caught-signals mask).
static bool catchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

void tst_Cli::terminationSignals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("signal");
    // "soon": once the program takes the signal; "reading": once the car database is being read;
    // "started": once the journal says the write began.
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("waiting for a module, SIGTERM")
        << QStringList { "--wait", "info" } << "none" << SIGTERM << "soon" << 128 + SIGTERM << false
        << "Ожидание модуля остановлено: модуль не подключили.";
    // Ctrl+C while the car database is read: the read ends, the module is not written.
    QTest::newRow("set, Ctrl+C before the write")
        << QStringList { "set", "--car", "102", "--progress" } << "paced" << SIGINT << "reading"
        << 128 + SIGINT << false << "Остановлено до записи: модуль не изменён.";
    // Under way, the write is finished; the status still says the command was stopped.
    QTest::newRow("flash, SIGTERM during the write")
        << QStringList { "flash", "FILE", "--yes" } << "paced" << SIGTERM << "started"
        << 128 + SIGTERM << true << "запись, которая уже идёт, будет завершена";
}

void tst_Cli::terminationSignals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    QFETCH(int, signal);
    QFETCH(QString, when);
    QFETCH(int, exitCode);
    QFETCH(bool, written);
    QFETCH(QString, message);
    arguments.replaceInStrings("FILE", firmware("good.bin"));
    const QByteArray pageBefore = cli({ "settings", "--json" }).out;
    const int entriesBefore = journal().size();

    QProcess process;
    process.setProcessEnvironment(CliRun::environment(scenario, folder->path()));
    process.start(CLI_PROGRAM, arguments);
    QVERIFY(process.waitForStarted());
    // Not before the program has its handlers: a signal then would end it as any program.
    QVERIFY(QTest::qWaitFor([&] { return catchesSignal(process.processId(), signal); }, 50000));
    QByteArray err;
    if (when == "reading")
        QVERIFY(QTest::qWaitFor(
            [&] {
                err += process.readAllStandardError();
                return err.contains("Чтение базы автомобилей");
            },
            20000));
    else if (when == "started")
        QVERIFY(QTest::qWaitFor(
            [&] {
                return journal().size() > entriesBefore
                    && journal().last().stage == JournalEntry::Stage::Started;
            },
            20000));
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    err += process.readAllStandardError();
    QVERIFY2(QString::fromUtf8(err).contains(message), err.constData());
    // A stop is told as a stop, never as a module that is not there.
    QVERIFY2(!QString::fromUtf8(err).contains("Модуль не подключен"), err.constData());
    if (scenario == "none")
        return;
    bool started = false;
    bool succeeded = false;
    for (const JournalEntry& entry : journal().mid(entriesBefore)) {
        started = started || entry.stage == JournalEntry::Stage::Started;
        succeeded = succeeded || (entry.id.size() > 0 && entry.succeeded);
    }
    QCOMPARE(started, written);
    QCOMPARE(succeeded, written);
    if (arguments.first() == "set")
        QCOMPARE(cli({ "settings", "--json" }).out, pageBefore);
}

// A program killed in the middle of a firmware write leaves the journal's line before the write:
// history shows the write as interrupted, with its file and backup, and the next command on the
// module says so once and closes it.
void tst_Cli::killedInTheMiddleOfAWrite()
{
    const QString file = firmware("cut.bin");
    const int entriesBefore = journal().size();
    QProcess process;
    process.setProcessEnvironment(CliRun::environment("paced", folder->path()));
    process.start(CLI_PROGRAM, { "flash", file, "--yes" });
    QVERIFY(process.waitForStarted());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return journal().size() > entriesBefore
                && journal().last().stage == JournalEntry::Stage::Started;
        },
        20000));
    process.kill();
    QVERIFY(process.waitForFinished(10000));

    const CliRun history = cli({ "history", "--json" }, "none");
    QCOMPARE(history.exitCode, 0);
    const QJsonObject last = history.json().value("entries").toArray().last().toObject();
    QCOMPARE(last.value("operation").toString(), QStringLiteral("firmware-write"));
    QCOMPARE(last.value("result").toString(), QStringLiteral("interrupted"));
    QCOMPARE(last.value("firmwareFile").toString(), QStringLiteral("cut.bin"));
    const QString backup = last.value("backup").toString();
    QVERIFY(backups().contains(backup));
    QVERIFY(cli({ "history" }, "none").outText().contains(QStringLiteral("прервано")));

    // A firmware write cut off is told with what to do, at every connection until the module
    // is written whole; the journal's line is closed once.
    const CliRun info = cli({ "info" });
    QCOMPARE(info.exitCode, 0);
    QVERIFY2(info.errText().contains(QStringLiteral("Запись прошивки в модуль не закончена"))
            && info.errText().contains(backup),
        qPrintable(info.errText()));
    const QString again = cli({ "info" }).errText();
    QVERIFY2(again.contains(QStringLiteral("Запись прошивки в модуль не закончена"))
            && !again.contains(QStringLiteral("Прошлая запись в модуль не завершена")),
        qPrintable(again));
    QCOMPARE(cli({ "history", "--all", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .last()
                 .toObject()
                 .value("operation")
                 .toString(),
        QStringLiteral("info"));
}

// A hub of four modules, all written at once: each has its own backup and its own journal lines,
// and the summary names them all.
void tst_Cli::flashAll()
{
    const QString file = firmware("good.bin");
    const CliRun run = cli({ "flash", file, "--all", "--yes", "--json" }, "modules=4");
    QCOMPARE(run.exitCode, 0);
    const QJsonObject document = run.json();
    QStringList serials;
    for (int k = 1; k <= 4; ++k)
        serials << QStringLiteral("TCT-2026-00000000000%1").arg(k);
    QStringList written;
    for (const QJsonValue& serial : document.value("written").toArray())
        written << serial.toString();
    written.sort();
    QCOMPARE(written, serials);
    QVERIFY(document.value("failed").toArray().isEmpty());
    QVERIFY(!document.contains("error"));
    const QJsonArray modules = document.value("modules").toArray();
    QCOMPARE(modules.size(), 4);
    QSet<QString> backupsTaken;
    for (const QJsonValue& value : modules) {
        const QJsonObject module = value.toObject();
        QCOMPARE(module.value("result").toString(), QStringLiteral("ok"));
        QVERIFY(module.value("backup").toString().contains(module.value("serial").toString()));
        backupsTaken << module.value("backup").toString();
    }
    QCOMPARE(backupsTaken.size(), 4);
    QSet<QString> flashed;
    for (const JournalEntry& entry : Journal::history(journal())) {
        if (entry.operation == JournalEntry::Operation::FirmwareWrite && entry.succeeded)
            flashed << entry.serial;
    }
    QCOMPARE(flashed.size(), 4);

    // As a person reads it: a line per module, then the summary.
    const CliRun text = cli({ "flash", file, "--all", "--yes" }, "two");
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = text.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(
        lines[2], QStringLiteral("Записано: 2 (TCT-2026-000000000001, TCT-2026-000000000002)"));
}

// One module of three fails: the others are written all the same, and the command says which
// one was not, and why, with the status of its failure.
void tst_Cli::flashAllWithAFailure()
{
    const QString file = firmware("good.bin");
    const CliRun run
        = cli({ "flash", file, "--all", "--yes", "--json" }, "modules=3,fault=noanswer@1");
    QCOMPARE(run.exitCode, 5);
    const QJsonObject document = run.json();
    QCOMPARE(document.value("written").toArray().size(), 2);
    const QJsonArray failed = document.value("failed").toArray();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0].toObject().value("path").toString(), QStringLiteral("sim:1"));
    QCOMPARE(failed[0].toObject().value("kind").toString(), QStringLiteral("module-failed"));
    QCOMPARE(
        document.value("error").toObject().value("kind").toString(), QStringLiteral("some-failed"));
    QCOMPARE(document.value("error").toObject().value("exit").toInt(), 5);
    // A module that could not say its serial number is named by the one the bus knows.
    QCOMPARE(failed[0].toObject().value("usbSerial").toString(),
        QStringLiteral("TCT-2026-000000000001"));
    QVERIFY(document.value("error").toObject().value("message").toString().startsWith(
        "TCT-2026-000000000001: "));
    // No terminal, no --yes: nothing is written, and nothing is asked of the modules.
    const CliRun unasked = cli({ "flash", file, "--all" }, "two");
    QCOMPARE(unasked.exitCode, 2);
    QVERIFY2(unasked.errText().contains("во все модули на шине (2)"), unasked.err.constData());
}

void tst_Cli::chosenBySerial_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("by the USB serial number") << "two";
    // Descriptors without one: the modules are asked for the one they show.
    QTest::newRow("by the serial number the module shows") << "two,nousbserial";
}

void tst_Cli::chosenBySerial()
{
    QFETCH(QString, scenario);
    const CliRun info = cli({ "info", "--serial", "TCT-2026-000000000002", "--json" }, scenario);
    QCOMPARE(info.exitCode, 0);
    QCOMPARE(info.json().value("path").toString(), QStringLiteral("sim:2"));
    QCOMPARE(info.json().value("serial").toString(), QStringLiteral("TCT-2026-000000000002"));
    const CliRun set
        = cli({ "set", "--serial", "TCT-2026-000000000002", "--car", "102" }, scenario);
    QCOMPARE(set.exitCode, 0);
    QCOMPARE(lastOf(JournalEntry::Operation::SettingsSave)->serial,
        QStringLiteral("TCT-2026-000000000002"));
    const CliRun absent = cli({ "settings", "--serial", "TCT-9", "--json" }, scenario);
    QCOMPARE(absent.exitCode, 3);
    QCOMPARE(absent.error().value("kind").toString(), QStringLiteral("no-module"));
    // Only the chosen module was written; asking the other for its serial wrote nothing.
    for (const JournalEntry& entry : journal())
        QCOMPARE(entry.serial, QStringLiteral("TCT-2026-000000000002"));
}

// The operator plugs in a module whose write fails, the next one, then the first again: it is
// written this time. Ctrl+C ends the run with a summary that counts it as written.
void tst_Cli::flashEachRetriesAFailedModule()
{
    const QString file = firmware("good.bin");
    const CliRun run
        = cli({ "flash", file, "--yes", "--each", "--json" }, "each=2,again,fault=noanswer@30");
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    QCOMPARE(first.value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(first.value("result").toString(), QStringLiteral("failed"));
    QCOMPARE(first.value("kind").toString(), QStringLiteral("module-failed"));
    const QJsonObject retried = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    QCOMPARE(retried.value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(retried.value("result").toString(), QStringLiteral("ok"));
    const QJsonObject summary = QJsonDocument::fromJson(lines[3].toUtf8()).object();
    QCOMPARE(summary.value("written").toArray().size(), 2);
    QVERIFY(summary.value("failed").toArray().isEmpty());
    QVERIFY(!summary.contains("error"));
}

void tst_Cli::failuresAsJson_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("kind");
    QTest::newRow("unknown option")
        << QStringList { "--json", "info", "--force" } << "one" << 2 << "usage";
    QTest::newRow("unknown language")
        << QStringList { "--json", "--lang", "de", "info" } << "one" << 2 << "usage";
    QTest::newRow("no module") << QStringList { "--json", "info" } << "none" << 3 << "no-module";
    QTest::newRow("several modules")
        << QStringList { "--json", "cars" } << "two" << 3 << "several-modules";
    QTest::newRow("module failure")
        << QStringList { "--json", "settings" } << "fault=crc@1" << 5 << "module-failed";
    QTest::newRow("firmware of another device")
        << QStringList { "--json", "flash", "OTHER", "--yes" } << "one" << 4 << "other-device";
    QTest::newRow("firmware file missing")
        << QStringList { "--json", "flash", "MISSING", "--yes" } << "one" << 4 << "file-unreadable";
    QTest::newRow("nobody to confirm")
        << QStringList { "--json", "flash", "GOOD" } << "one" << 2 << "no-terminal";
    QTest::newRow("settings unreadable")
        << QStringList { "--json", "settings" } << "blank" << 5 << "settings-unreadable";
    QTest::newRow("damaged page") << QStringList { "--json", "settings" } << "erasedpage" << 5
                                  << "page-damaged";
    QTest::newRow("car not in the database")
        << QStringList { "--json", "set", "--car", "9999" } << "one" << 2 << "car-not-found";
    QTest::newRow("not a backup") << QStringList { "--json", "restore", "GOOD" } << "one" << 4
                                  << "backup-refused";
    QTest::newRow("backup file missing")
        << QStringList { "--json", "restore", "MISSING" } << "one" << 4 << "file-unreadable";
    QTest::newRow("read back differs")
        << QStringList { "--json", "set", "--off", "2" } << "mismatch" << 6 << "verify-mismatch";
    QTest::newRow("no such preset") << QStringList { "--json", "set", "--preset", "Нет такого" }
                                    << "one" << 2 << "preset-missing";
    QTest::newRow("preset file cut short")
        << QStringList { "--json", "set", "--preset", "CUTPRESET" } << "one" << 4 << "file-refused";
    QTest::newRow("preset file missing") << QStringList { "--json", "preset", "import", "MISSING" }
                                         << "one" << 4 << "file-unreadable";
    // The condition `set --car 9999` meets, met by a preset: the same kind.
    QTest::newRow("preset's car not in the database") << QStringList { "--json", "set", "--preset",
        "FARPRESET" } << "one" << 2 << "car-not-found";
}

// With --json a failure is one JSON object on stdout, {"error": {exit, kind, message}}, besides
// the text on stderr.
void tst_Cli::failuresAsJson()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    QFETCH(int, exitCode);
    QFETCH(QString, kind);
    arguments.replaceInStrings("GOOD", firmware("good.bin"));
    arguments.replaceInStrings("OTHER", firmware("other.bin", QByteArray("X\x09\x08\x07", 4)));
    arguments.replaceInStrings("MISSING", folder->filePath("missing.bin"));
    Preset far;
    far.name = QStringLiteral("Trabant");
    far.time = QDateTime::currentDateTimeUtc();
    far.carNumber = 9999;
    far.carName = QStringLiteral("Trabant 601");
    far.settings = QList<bool>(14, true);
    const QByteArray encoded = PresetFormat::encode(far);
    for (const auto& [word, bytes] : { std::pair { QStringLiteral("FARPRESET"), encoded },
             std::pair { QStringLiteral("CUTPRESET"), encoded.left(encoded.size() / 2) } }) {
        QFile file(folder->filePath(word + ".json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        arguments.replaceInStrings(word, file.fileName());
    }
    const CliRun run = cli(arguments, scenario);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(documentedKinds("README.md").contains(kind), qPrintable(kind));
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &parsed);
    QVERIFY2(parsed.error == QJsonParseError::NoError && document.isObject(), run.out.constData());
    QCOMPARE(document.object().keys(), QStringList { "error" });
    const QJsonObject error = run.error();
    QCOMPARE(error.value("exit").toInt(), exitCode);
    QCOMPARE(error.value("kind").toString(), kind);
    QVERIFY(!error.value("message").toString().isEmpty());
    QVERIFY2(run.errText().contains(error.value("message").toString().section('\n', 0, 0)),
        run.err.constData());
}

QSet<QString> tst_Cli::documentedKinds(const QString& file)
{
    QFile document(QStringLiteral(SOURCE_DIR "/") + file);
    if (!document.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(document.readAll());
    const bool readme = file.endsWith(".md");
    const QString begin = readme ? "<!-- error kinds -->" : ".\\\" error kinds";
    const QString end = readme ? "<!-- end of error kinds -->" : ".\\\" end of error kinds";
    const qsizetype from = text.indexOf('\n', text.indexOf(begin));
    const QString list = text.mid(from, text.indexOf(end) - from);
    static const QRegularExpression row(
        QStringLiteral("^\\| `([a-z-]+)` \\|"), QRegularExpression::MultilineOption);
    static const QRegularExpression word(QStringLiteral("[a-z]+(?:-[a-z]+)*"));
    QSet<QString> kinds;
    for (const QRegularExpressionMatch& match : (readme ? row : word).globalMatch(list))
        kinds << match.captured(readme ? 1 : 0);
    return kinds;
}

// One list of kinds, the same in the README and in both man pages.
void tst_Cli::errorKindsDocumentedAlike()
{
    const QSet<QString> readme = documentedKinds("README.md");
    QVERIFY(readme.contains("car-not-found") && readme.contains("interrupted"));
    QCOMPARE(documentedKinds("cli/tarsvind-cli.en.1"), readme);
    QCOMPARE(documentedKinds("cli/tarsvind-cli.1"), readme);
}

// A module another program holds, on a line of two: the other is written, and the busy one's
// line names it by the serial number the bus gives, the only one known of it.
void tst_Cli::busyModuleOnALine()
{
    ModuleLock held(folder->path() + "/module.lock.sim%3A1");
    QVERIFY(held.acquire(0));
    const CliRun run = cli({ "flash", firmware("good.bin"), "--all", "--yes", "--json" }, "two");
    QCOMPARE(run.exitCode, 3);
    const QJsonArray failed = run.json().value("failed").toArray();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0].toObject().value("kind").toString(), QStringLiteral("busy"));
    QCOMPARE(failed[0].toObject().value("usbSerial").toString(),
        QStringLiteral("TCT-2026-000000000001"));
    for (const QJsonValue& line : run.json().value("modules").toArray())
        QVERIFY2(!line.toObject().value("usbSerial").toString().isEmpty(),
            QJsonDocument(line.toObject()).toJson().constData());
    QCOMPARE(run.json().value("written").toArray(), QJsonArray { "TCT-2026-000000000002" });
    // Title and text read as two sentences, and a module refused before any write shows no
    // version after.
    QVERIFY2(failed[0].toObject().value("error").toString().startsWith("Модуль занят. С модулем"),
        QJsonDocument(failed[0].toObject()).toJson().constData());
    const QString text = cli({ "flash", firmware("good.bin"), "--all", "--yes" }, "two").outText();
    QVERIFY2(text.contains("Модуль занят. С модулем") && !text.contains("-> ?"), qPrintable(text));
}

// An erased page is written anew from the command line as the settings panel writes it: the
// car named, the defaults, the changes asked for. It has no backup: the user is asked, or says
// yes beforehand.
void tst_Cli::setRepairsAnErasedPage()
{
    const CliRun unasked = cli({ "set", "--car", "102" }, "erasedpage");
    QCOMPARE(unasked.exitCode, 2);
    QVERIFY2(
        unasked.errText().contains("Резервная копия настроек не сделана"), unasked.err.constData());
    QCOMPARE(cli({ "settings" }, "erasedpage").exitCode, 5);

    const CliRun repaired
        = cli({ "set", "--car-name", "ГАЗель Next 2009", "--off", "Капот", "--yes", "--json" },
            "erasedpage");
    QCOMPARE(repaired.exitCode, 0);
    QCOMPARE(repaired.json().value("noBackup").toBool(), true);
    QVERIFY2(repaired.errText().contains("записана заново"), repaired.err.constData());

    const CliRun settings = cli({ "settings", "--json" }, "one");
    QCOMPARE(settings.exitCode, 0);
    QCOMPARE(settings.json().value("car").toObject().value("number").toInt(), 102);
    QStringList states;
    for (const QJsonValue& value : settings.json().value("settings").toArray())
        states << (value.toObject().value("on").toBool() ? "1" : "0");
    // The defaults (all on but sequential unlocking and the factory alarm), the bonnet off.
    QCOMPARE(states.join(QString()), QStringLiteral("11111101111010"));
    const std::optional<JournalEntry> save = lastOf(JournalEntry::Operation::SettingsSave);
    QVERIFY(save && save->succeeded && save->noBackup);
}

// A setting is named by its number, or by its name in either language.
void tst_Cli::settingsByName()
{
    QCOMPARE(cli({ "set", "--off", "Стояночный тормоз", "--on", "engine running" }).exitCode, 0);
    const QJsonArray list = cli({ "settings", "--json" }).json().value("settings").toArray();
    QCOMPARE(list[1].toObject().value("on").toBool(), false);
    QCOMPARE(list[2].toObject().value("on").toBool(), true);
    const CliRun unknown = cli({ "set", "--on", "turbo" });
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(unknown.errText().contains("или её название"), unknown.err.constData());
}

// Six steps, six entries: the reads only with --all, the writes and the backup by default, each
// with its file; names in the chosen language, the document in English.
void tst_Cli::historyTellsTheJob()
{
    const QString saved = folder->filePath("saved.json");
    const QString file = firmware("good.bin");
    QCOMPARE(cli({ "info" }).exitCode, 0);
    QCOMPARE(cli({ "settings" }).exitCode, 0);
    QCOMPARE(cli({ "backup", saved }).exitCode, 0);
    QCOMPARE(cli({ "set", "--car", "102" }).exitCode, 0);
    QCOMPARE(cli({ "flash", file, "--yes" }).exitCode, 0);
    QCOMPARE(cli({ "restore", saved }).exitCode, 0);

    const CliRun all = cli({ "history", "--all", "--json" }, "none");
    QStringList operations;
    const QJsonArray entries = all.json().value("entries").toArray();
    for (const QJsonValue& entry : entries)
        operations << entry.toObject().value("operation").toString();
    QCOMPARE(operations,
        (QStringList {
            "info", "settings-read", "backup", "settings-save", "firmware-write", "restore" }));
    QCOMPARE(entries[2].toObject().value("backup").toString(), saved);
    QCOMPARE(entries[4].toObject().value("firmwareFile").toString(), QStringLiteral("good.bin"));
    QCOMPARE(entries[5].toObject().value("restoredFrom").toString(), saved);

    const QStringList lines = cli({ "history" }, "none").outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].contains("  резервная копия настроек  ") && lines[0].contains("в " + saved),
        qPrintable(lines[0]));
    QVERIFY(lines[1].contains("  запись настроек  ") && lines[1].contains("автомобиль 102"));
    QVERIFY(lines[2].contains("  запись прошивки  ") && lines[2].contains("файл good.bin"));
    QVERIFY2(lines[3].contains("  восстановление настроек  ") && lines[3].contains("из " + saved),
        qPrintable(lines[3]));
    const QString english = cli({ "history", "--lang", "en" }, "none").outText();
    QVERIFY(english.contains("  firmware write  ") && english.contains("  settings restore  "));

    QCOMPARE(cli({ "history", "--last", "2", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .size(),
        2);
    QCOMPARE(cli({ "history", "--serial", "TCT-OTHER", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .size(),
        0);
    QCOMPARE(cli({ "history", "--all", "--since", "2000-01-01", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .size(),
        6);
    QCOMPARE(cli({ "history", "--since", "2999-01-01 10:00", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .size(),
        0);
}

// A flash declined and a restore of another device's backup leave their entries: what was
// refused, with its file.
void tst_Cli::refusedWritesAreJournalled()
{
    const QString file = firmware("good.bin");
    QCOMPARE(cli({ "flash", file }).exitCode, 2);
    const std::optional<JournalEntry> flash = lastOf(JournalEntry::Operation::FirmwareWrite);
    QVERIFY(flash && flash->refused && !flash->succeeded);
    QCOMPARE(flash->firmwareFile, QStringLiteral("good.bin"));
    QVERIFY(flash->errors.join(' ').contains("Прошивка не записана."));

    BackupRecord record;
    record.identifier = "X-0908-0700";
    record.serial = "TCT-2026-000000000001";
    record.firmwareVersion = "1.02.0034";
    record.time = QDateTime::currentDateTimeUtc();
    record.page = ScenarioBuilder::settingsPage(104, QList<bool>(14, false));
    const QString other = folder->filePath("other.json");
    QVERIFY(BackupFile::write(record, other).ok());
    QCOMPARE(cli({ "restore", other, "--yes" }).exitCode, 4);
    const std::optional<JournalEntry> restore = lastOf(JournalEntry::Operation::Restore);
    QVERIFY(restore && restore->refused);
    QCOMPARE(restore->restoredFrom, other);

    const QString shown = cli({ "history" }, "none").outText();
    QCOMPARE(shown.count(QStringLiteral("отказано")), 2);
}

// Off a terminal nothing but the result and the errors, unless progress is asked for; --quiet
// leaves the errors alone.
void tst_Cli::quietAndProgress()
{
    const CliRun plain = cli({ "settings", "--json" });
    QCOMPARE(plain.exitCode, 0);
    QVERIFY2(plain.err.isEmpty(), plain.err.constData());
    const CliRun progress = cli({ "settings", "--progress" });
    QCOMPARE(progress.errText().count("Чтение базы автомобилей"), 11);
    QVERIFY(progress.errText().endsWith("Чтение базы автомобилей 100%\n"));

    const CliRun noisy = cli({ "set", "--car", "102" });
    QVERIFY(noisy.errText().contains("Резервная копия: "));
    const CliRun quiet = cli({ "set", "--car", "103", "--quiet" });
    QCOMPARE(quiet.exitCode, 0);
    QVERIFY2(quiet.err.isEmpty(), quiet.err.constData());
    QVERIFY(quiet.outText().startsWith("Автомобиль: 103"));
    const CliRun failed = cli({ "set", "--car", "9999", "-q" });
    QCOMPARE(failed.exitCode, 2);
    QVERIFY(failed.errText().contains("Автомобиля 9999 нет в базе модуля"));
}

// A file that cannot be taken is said at once, not after the module came; --wait=0 does not wait.
void tst_Cli::fileCheckedBeforeTheWait()
{
    // A command that waited would outlive the run's own bound and end with no exit code.
    const CliRun flash
        = cli({ "--wait", "flash", folder->filePath("missing.bin"), "--yes" }, "none");
    QCOMPARE(flash.exitCode, 4);
    QVERIFY2(flash.errText().contains("не читается"), flash.err.constData());
    const CliRun restore = cli({ "--wait=3600", "restore", firmware("good.bin") }, "none");
    QCOMPARE(restore.exitCode, 4);
    const CliRun look = cli({ "--wait=0", "info" }, "none");
    QCOMPARE(look.exitCode, 3);
}

// `flash FILE 2>&1 | tee log` on a terminal: stderr is a pipe, stdin is the terminal. The question
// is asked on the terminal all the same.
void tst_Cli::confirmedWithStderrInAPipe()
{
    const QString file = firmware("good.bin");
    const CliRun run = CliRun::onTerminal(
        { "flash", file }, "one", folder->path(), "да\n", "2>" + folder->filePath("err.log"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.outText().contains("в модуль TCT-2026-000000000001 (версия 1.02.0034)? [д/Н]"),
        run.out.constData());
    QVERIFY(lastOf(JournalEntry::Operation::FirmwareWrite)->succeeded);
}

// A car database whose function code is not hexadecimal: the warning says so in words.
void tst_Cli::unreadableDatabaseCode()
{
    const CliRun run = cli({ "cars" }, "badcode");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errText().contains("у автомобиля 901 код функции статуса не шестнадцатеричный"),
        run.err.constData());
    QVERIFY(!run.errText().contains("!!!"));
    QVERIFY(run.outText().contains("901  Тестовый автомобиль"));
    QVERIFY(cli({ "cars", "--quiet" }, "badcode").err.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
