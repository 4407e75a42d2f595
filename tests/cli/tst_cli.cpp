#include "backupfile.h"
#include "clirun.h"
#include "journal.h"
#include "modulelock.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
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

private:
    QString firmware(const QString& name, const QByteArray& devID = QByteArray("T\x01\x02\x03", 4));
    QList<JournalEntry> journal() const;
    std::optional<JournalEntry> lastOf(JournalEntry::Operation operation) const;
    QStringList backups() const;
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
}

void tst_Cli::moduleChoice()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = cli(arguments, scenario);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.errText().contains(message), run.err.constData());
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
    const Journal journal(folder->path() + "/data/journal.jsonl");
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
    QVERIFY(journal.append(save));
    QFile file(journal.path());
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"time\": torn\n");
    file.close();
    QVERIFY(journal.append(flash));

    const CliRun run = cli({ "history", "--json" }, "none");
    QCOMPARE(run.exitCode, 0);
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
    QVERIFY(lines[1].contains("firmware-write") && lines[1].contains("ошибка")
        && lines[1].contains("Запись прошивки"));
    // Only the firmware write has a version after.
    QVERIFY2(lines[0].contains("прошивка 1.02.0034  ") && !lines[0].contains("->"),
        qPrintable(lines[0]));
    QVERIFY2(lines[1].contains("прошивка 1.02.0034 -> 1.03.4501"), qPrintable(lines[1]));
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
    return Journal(folder->path() + "/data/journal.jsonl").read().entries;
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
    QVERIFY(run.out.isEmpty());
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
                                 "Справка: tarsvind-cli --help")
                : QStringLiteral("Option --json takes no value.\nHelp: tarsvind-cli --help"));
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
    QCOMPARE(lines.value(1), QStringLiteral(" 1\ton\tBrake pedal (not available)"));
    QCOMPARE(lines.value(3), QStringLiteral(" 3\toff\tEngine running"));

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
    // central locking or sequential unlocking.
    QCOMPARE(states.join(' '), QStringLiteral("10 11 01 11 10 01 11 11 00 10 11 00 11 11"));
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
    QVERIFY2(table.startsWith("101\tЛада Веста 2008\tstatus: Trunk, Hood, Ignition, "),
        qPrintable(table.left(200)));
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
    QTest::newRow("setting the car does not offer") << QStringList { "set", "--on",
        "5" } << "Настройка 5 «Двери» недоступна для автомобиля 101";
}

// Nothing is written: no backup, no save in the journal, the page as it was.
void tst_Cli::setRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun run = cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errText().contains(message), run.err.constData());
    for (const JournalEntry& entry : journal())
        QVERIFY(entry.operation != JournalEntry::Operation::SettingsSave);
    QCOMPARE(
        cli({ "settings", "--json" }).json().value("car").toObject().value("number").toInt(), 101);
}

void tst_Cli::verificationMismatch()
{
    const CliRun run = cli({ "set", "--off", "4", "--json" }, "mismatch");
    QCOMPARE(run.exitCode, 6);
    QVERIFY(run.out.isEmpty());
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
    QVERIFY(set.out.isEmpty());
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
    QTest::newRow("set") << QStringList { "set", "--off", "1", "--json" } << 5;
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
    const QByteArray before = cli({ "settings", "--json" }).out;
    QVERIFY(QFile::remove(folder->filePath("data/journal.jsonl")));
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
    QVERIFY(process.readAllStandardOutput().isEmpty());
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
    for (const QString& path : { backups().first(), data + "/journal.jsonl" }) {
        QCOMPARE(QFileInfo(path).permissions(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);
    }
}

void tst_Cli::erasedPage()
{
    for (const QStringList& arguments : { QStringList { "settings" }, { "set", "--off", "2" } }) {
        const CliRun run = cli(arguments, "erased");
        QCOMPARE(run.exitCode, 5);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.errText().contains("повреждена или стёрта"), run.err.constData());
    }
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

    const QString file = folder->filePath("copy/page.json");
    const CliRun copied = cli({ "backup", file, "--json" });
    QCOMPARE(copied.exitCode, 0);
    QCOMPARE(copied.json().value("backup").toString(), file);
    const BackupReading reading = BackupFile::read(file);
    QVERIFY(reading.ok());
    QCOMPARE(reading.record.serial, QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(reading.record.carNumber(), quint16(101));
    QCOMPARE(reading.record.carName, QStringLiteral("Лада Веста 2008"));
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
    QVERIFY(run.out.isEmpty());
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
    const QString file = folder->filePath("other.json");
    QVERIFY(BackupFile::write(record, file).ok());
    if (damaged) {
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadWrite));
        written.resize(written.size() / 2);
    }

    const CliRun run = cli(QStringList { "restore", file } + options);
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
    for (const JournalEntry& entry : journal())
        QVERIFY(entry.operation != JournalEntry::Operation::FirmwareWrite);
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
    const CliRun run = cli({ "flash", file, "--yes", "--json" }, scenario);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject result = run.json();
    QCOMPARE(result.value("serial").toString(), QStringLiteral("TCT-2026-000000000001"));
    QCOMPARE(result.value("versionBefore").toString(), QStringLiteral("1.02.0034"));
    QVERIFY(result.value("versionAfter").isString());
    QCOMPARE(backups().contains(result.value("backup").toString()), backedUp);
    // Off a terminal the progress comes as plain percentages, the last one whole.
    QVERIFY2(run.errText().contains("Запись прошивки 100%\n"), run.err.constData());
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
    const bool written = lastOf(JournalEntry::Operation::FirmwareWrite).has_value();
    QCOMPARE(written, exitCode == 0);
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
    QCOMPARE(failed.size(), 2);
    QVERIFY2(failed[0].startsWith("?\t") && failed[0].contains("ошибка: Ошибка!"),
        qPrintable(failed[0]));
    QVERIFY2(failed[1].startsWith("TCT-2026-000000000002\t") && failed[1].endsWith("успешно"),
        qPrintable(failed[1]));
    QFile::remove(folder->path() + "/data/journal.jsonl");

    const CliRun run = cli({ "flash", file, "--yes", "--each" }, "each=3");
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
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
    ModuleLock held(folder->path() + "/module.lock");
    QVERIFY(held.acquire(0));
    QElapsedTimer waited;
    waited.start();
    const CliRun run = cli({ "info", "--json" });
    QCOMPARE(run.exitCode, 3);
    QVERIFY(waited.elapsed() >= ModuleLock::DefaultWaitMs);
    QVERIFY2(run.errText().contains("Модуль занят"), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QVERIFY(journal().isEmpty());
    held.release();
    QCOMPARE(cli({ "info" }).exitCode, 0);
}

// SIGTERM (as Ctrl+C) ends a wait for a module at once, and lets a firmware write under way
// finish.
void tst_Cli::terminationSignals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("when"); // "soon", or once the journal says the write began
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("waiting for a module, SIGTERM")
        << QStringList { "--wait", "info" } << "none" << SIGTERM << "soon" << 128 + SIGTERM
        << false << "Модуль не подключен.";
    // Ctrl+C while the car database is read: the read ends, the module is not written.
    QTest::newRow("set, Ctrl+C before the write")
        << QStringList { "set", "--car", "102" } << "paced" << SIGINT << "soon" << 128 + SIGINT
        << false << "Остановлено до записи: модуль не изменён.";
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
    if (when == "soon")
        QTest::qWait(300);
    else
        QVERIFY(QTest::qWaitFor([&] { return journal().size() > entriesBefore + 1
                                          && journal().last().stage == JournalEntry::Stage::Started; },
            20000));
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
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
        [&] { return journal().size() > entriesBefore + 1
                  && journal().last().stage == JournalEntry::Stage::Started; },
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
    QCOMPARE(cli({ "history", "--json" }, "none")
                 .json()
                 .value("entries")
                 .toArray()
                 .last()
                 .toObject()
                 .value("operation")
                 .toString(),
        QStringLiteral("info"));
}

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
