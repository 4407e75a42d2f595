#include "clirun.h"
#include "journal.h"
#include "scenariobuilder.h"
#include "settingsdefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The installer's day on the command line, as processes against simulated modules: presets
// taken from one module and put on another, the installation report, and a data folder that
// two machines write into at once.
class tst_CliInstaller : public QObject {
    Q_OBJECT
private slots:
    void init();

    void presetFromOneModuleOntoAnother();
    void presetExportAndImport();
    void presetWithAnUnknownCarIsRefused();
    void aCarWithoutANameIsItsNumber();
    void aPresetRefusedAfterTheFlashSaysWhatToDo();
    void aCarTheFileLacksIsSaidAsTheFiles_data();
    void aCarTheFileLacksIsSaidAsTheFiles();
    void flashThenPreset_data();
    void flashThenPreset();
    void aPresetFileReplacedDuringTheJobIsNotWhatIsWritten();
    void aPresetThatCannotGoOnWritesNoFirmware_data();
    void aPresetThatCannotGoOnWritesNoFirmware();
    void presetsWriteAnErasedPageAnew_data();
    void presetsWriteAnErasedPageAnew();
    void report();
    void twoMachinesShareTheDataFolder();
    void olderDataFolderStillReads();

private:
    static constexpr const char* First = "TCT-2026-000000000001";
    static constexpr const char* Second = "TCT-2026-000000000002";

    CliRun cli(const QStringList& arguments, const QString& scenario = "two");
    // The settings document of a module: its car and the fourteen settings.
    QJsonObject settingsOf(const QString& serial, const QString& scenario = "two");
    QString firmware(bool withCars);
    QStringList backupFiles() const;
    // How many times the last run erased module `number`'s outer flash.
    int erases(int number) const;
    std::unique_ptr<QTemporaryDir> folder;
};

void tst_CliInstaller::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // The journals this process reads are the ones the runs wrote.
    qputenv("TARSVIND_DATA_DIR", folder->filePath("data").toLocal8Bit());
}

CliRun tst_CliInstaller::cli(const QStringList& arguments, const QString& scenario)
{
    return CliRun::run(arguments, scenario, folder->path());
}

QJsonObject tst_CliInstaller::settingsOf(const QString& serial, const QString& scenario)
{
    const CliRun run = cli({ "settings", "--serial", serial, "--json" }, scenario);
    if (run.exitCode != 0)
        qWarning() << run.err;
    QJsonObject document = run.json();
    // Only what a preset carries: which car, which settings are on.
    QJsonArray on;
    for (const QJsonValue& setting : document.value("settings").toArray())
        on.append(setting.toObject().value("on"));
    return QJsonObject { { "car", document.value("car").toObject().value("number") },
        { "on", on } };
}

QString tst_CliInstaller::firmware(bool withCars)
{
    SimFirmwareSection code = ScenarioBuilder::firmwareSection(4);
    code.revisionMinor = 3;
    code.revision = 4501;
    ScenarioBuilder::stampVersion(code);
    QList<SimFirmwareSection> sections { code };
    if (withCars)
        sections << ScenarioBuilder::carDatabaseSection(ScenarioBuilder::sampleCarDatabase(2));
    const QString path = folder->filePath(withCars ? "with-cars.bin" : "without-cars.bin");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ScenarioBuilder::firmwareFile(sections));
    return path;
}

int tst_CliInstaller::erases(int number) const
{
    QFile file(folder->filePath(QStringLiteral("modules/module-%1.erases").arg(number)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : -1;
}

QStringList tst_CliInstaller::backupFiles() const
{
    QStringList files;
    QDirIterator it(
        folder->filePath("data/backups"), { "*.json" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The car and settings of the first module, put on the second, which has another car: the
// second then holds exactly the preset, written after a backup and read back.
void tst_CliInstaller::presetFromOneModuleOntoAnother()
{
    QCOMPARE(cli({ "set", "--serial", First, "--car", "102", "--on", "3", "--off", "2", "--yes" })
                 .exitCode,
        0);
    const QJsonObject wanted = settingsOf(First);
    QVERIFY(settingsOf(Second).value("car") != wanted.value("car"));

    const CliRun saved = cli({ "preset", "save", "Газель", "--serial", First, "--json" });
    QCOMPARE(saved.exitCode, 0);
    QVERIFY(QFile::exists(saved.json().value("file").toString()));

    const CliRun applied = cli({ "set", "--preset", "Газель", "--serial", Second, "--json" });
    QVERIFY2(applied.exitCode == 0, applied.err.constData());
    const QJsonObject document = applied.json();
    QVERIFY(document.value("presetWritten").toBool());
    QVERIFY(QFile::exists(document.value("backup").toString()));
    QCOMPARE(settingsOf(Second), wanted);

    // Put on again, it changes nothing and the module is not written.
    const CliRun again = cli({ "set", "--preset", "Газель", "--serial", Second, "--json" });
    QCOMPARE(again.exitCode, 0);
    QVERIFY(!again.json().value("presetWritten").toBool());
}

// Exported to a file, deleted, imported: the same preset. An import over an existing name asks
// for --replace; a damaged file is refused.
void tst_CliInstaller::presetExportAndImport()
{
    QCOMPARE(cli({ "set", "--serial", First, "--car", "102", "--off", "5", "--yes" }).exitCode, 0);
    QCOMPARE(cli({ "preset", "save", "Двери", "--serial", First }).exitCode, 0);
    const QJsonObject listed = cli({ "preset", "list", "--json" }, "none").json();
    const QString file = folder->filePath("colleague.json");
    QCOMPARE(cli({ "preset", "export", "Двери", file }, "none").exitCode, 0);
    QCOMPARE(cli({ "preset", "delete", "Двери" }, "none").exitCode, 0);
    QVERIFY(
        cli({ "preset", "list", "--json" }, "none").json().value("presets").toArray().isEmpty());

    QCOMPARE(cli({ "preset", "import", file }, "none").exitCode, 0);
    const auto withoutFile = [](QJsonObject document) {
        QJsonArray presets;
        for (const QJsonValue& value : document.value("presets").toArray()) {
            QJsonObject preset = value.toObject();
            preset.remove("file");
            presets.append(preset);
        }
        return presets;
    };
    QCOMPARE(withoutFile(cli({ "preset", "list", "--json" }, "none").json()), withoutFile(listed));

    const CliRun twice = cli({ "preset", "import", file, "--json" }, "none");
    QCOMPARE(twice.exitCode, 2);
    QCOMPARE(twice.error().value("kind").toString(), QStringLiteral("preset-refused"));
    QCOMPARE(cli({ "preset", "import", file, "--replace" }, "none").exitCode, 0);

    QFile damaged(folder->filePath("damaged.json"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    damaged.write(source.readAll().chopped(20));
    damaged.close();
    const CliRun refused = cli({ "preset", "import", damaged.fileName(), "--json" }, "none");
    QCOMPARE(refused.exitCode, 4);
    QCOMPARE(refused.error().value("kind").toString(), QStringLiteral("file-refused"));
}

// A preset whose car has no name shows the number alone: no space, no comma left dangling.
void tst_CliInstaller::aCarWithoutANameIsItsNumber()
{
    QCOMPARE(cli({ "set", "--serial", First, "--car", "102", "--yes" }).exitCode, 0);
    QCOMPARE(cli({ "preset", "save", "Безымянный", "--serial", First }).exitCode, 0);
    const QString file = folder->filePath("nameless.json");
    QCOMPARE(cli({ "preset", "export", "Безымянный", file }, "none").exitCode, 0);
    QCOMPARE(cli({ "preset", "delete", "Безымянный" }, "none").exitCode, 0);
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QJsonObject preset = QJsonDocument::fromJson(exported.readAll()).object();
    exported.close();
    QJsonObject car = preset.value("car").toObject();
    car.insert("name", "");
    preset.insert("car", car);
    QVERIFY(exported.open(QIODevice::WriteOnly | QIODevice::Truncate));
    exported.write(QJsonDocument(preset).toJson());
    exported.close();
    QCOMPARE(cli({ "preset", "import", file }, "none").exitCode, 0);

    const QString listed = cli({ "preset", "list" }, "none").outText();
    QVERIFY2(listed.contains("Безымянный\tавтомобиль 102\tвключено"), qPrintable(listed));
    const CliRun set = cli({ "set", "--preset", "Безымянный", "--serial", Second, "--yes" });
    QCOMPARE(set.exitCode, 0);
    QVERIFY2(!set.errText().contains("102 ") && !set.outText().contains("102 \n"),
        qPrintable(set.errText() + set.outText()));
}

// The module takes the firmware and then refuses its settings: the preset is said as not
// applied, the settings as not written, and how to apply it once the module is ready.
void tst_CliInstaller::aPresetRefusedAfterTheFlashSaysWhatToDo()
{
    QCOMPARE(cli({ "preset", "save", "Газель", "--serial", First }, "one").exitCode, 0);
    const CliRun run
        = cli({ "flash", firmware(true), "--yes", "--preset", "Газель", "--json" }, "refuse");
    QCOMPARE(run.exitCode, 7);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("not-configured"));
    for (const QString& told : { QString("Прошивка записана, шаблон «Газель» не применён: "),
             QString("tarsvind-cli set --preset \"Газель\" --serial ") + First })
        QVERIFY2(run.errText().contains(told), qPrintable(run.errText()));
    QVERIFY2(run.errText().contains("отказывает в доступе к настройкам, они не записаны.")
            && !run.errText().contains("Чтение данных"),
        qPrintable(run.errText()));
}

void tst_CliInstaller::aCarTheFileLacksIsSaidAsTheFiles_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<QString>("scenario");
    QTest::newRow("one module") << QStringList {} << "one";
    QTest::newRow("--each") << QStringList { "--each" } << "each=1";
}

// A file that has a car database, without the preset's car: the refusal names the file's
// database, never says the file has none, and nothing is erased.
void tst_CliInstaller::aCarTheFileLacksIsSaidAsTheFiles()
{
    QFETCH(QStringList, line);
    QFETCH(QString, scenario);
    // The module knows cars 101 to 124; the file's database the first twelve of them.
    QCOMPARE(cli({ "set", "--car", "113", "--yes" }, "one").exitCode, 0);
    QCOMPARE(cli({ "preset", "save", "Дальний" }, "one").exitCode, 0);
    SimFirmwareSection code = ScenarioBuilder::firmwareSection(4);
    code.revisionMinor = 3;
    code.revision = 4501;
    ScenarioBuilder::stampVersion(code);
    const QString file = folder->filePath("fewer-cars.bin");
    QFile written(file);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(ScenarioBuilder::firmwareFile(
        { code, ScenarioBuilder::carDatabaseSection(ScenarioBuilder::sampleCarDatabase(1)) }));
    written.close();

    const CliRun run
        = cli(QStringList { "flash", file, "--yes", "--preset", "Дальний" } + line, scenario);
    const QString told = run.errText() + run.outText();
    QVERIFY2(run.exitCode != 0, qPrintable(told));
    QVERIFY2(
        told.contains("Автомобиля 113 ") && told.contains("нет в базе автомобилей файла прошивки"),
        qPrintable(told));
    QVERIFY2(!told.contains("нет базы автомобилей"), qPrintable(told));
    QCOMPARE(erases(1), 0);
}

// A preset of a car the module's database lacks is refused, and the module keeps its page.
void tst_CliInstaller::presetWithAnUnknownCarIsRefused()
{
    QCOMPARE(cli({ "preset", "save", "Веста", "--serial", First }).exitCode, 0);
    const QString file = folder->filePath("unknown-car.json");
    QCOMPARE(cli({ "preset", "export", "Веста", file }, "none").exitCode, 0);
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QJsonObject preset = QJsonDocument::fromJson(exported.readAll()).object();
    exported.close();
    QVERIFY2(preset.contains("car"), qPrintable(QJsonDocument(preset).toJson()));
    QJsonObject car = preset.value("car").toObject();
    car.insert("number", 9999);
    car.insert("name", "Trabant 601");
    preset.insert("car", car);
    QVERIFY(exported.open(QIODevice::WriteOnly | QIODevice::Truncate));
    exported.write(QJsonDocument(preset).toJson());
    exported.close();

    const QJsonObject before = settingsOf(Second);
    const int backupsBefore = backupFiles().size();
    const CliRun run = cli({ "set", "--preset", file, "--serial", Second, "--json" });
    QCOMPARE(run.exitCode, 2);
    // As `set --car` names the same condition.
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("car-not-found"));
    QVERIFY(run.errText().contains("9999"));
    QCOMPARE(settingsOf(Second), before);
    QCOMPARE(backupFiles().size(), backupsBefore);
}

void tst_CliInstaller::flashThenPreset_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("one module") << QStringList {} << "one" << QStringList { First };
    QTest::newRow("--all") << QStringList { "--all" } << "two" << QStringList { First, Second };
    QTest::newRow("--each") << QStringList { "--each" } << "each=2"
                            << QStringList { First, Second };
}

// Flashed, then configured by the preset: every module holds the preset's car and settings.
// A firmware file without a car database leaves none, and the preset is refused saying so.
void tst_CliInstaller::flashThenPreset()
{
    QFETCH(QStringList, line);
    QFETCH(QString, scenario);
    QFETCH(QStringList, serials);
    QCOMPARE(
        cli({ "set", "--serial", First, "--car", "102", "--off", "2", "--on", "3", "--yes" }, "one")
            .exitCode,
        0);
    QCOMPARE(cli({ "preset", "save", "Газель", "--serial", First }, "one").exitCode, 0);
    const QJsonObject wanted = settingsOf(First, "one");
    // The module the preset came from is put back to another car, so the flash has work to do.
    QCOMPARE(cli({ "set", "--serial", First, "--car", "101", "--yes" }, "one").exitCode, 0);

    const CliRun run = cli(QStringList { "flash", firmware(true), "--yes", "--preset", "Газель" }
            + line + QStringList { "--json" },
        scenario);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    if (!scenario.startsWith("each"))
        QVERIFY(erases(1) > 0); // the count the refusals are judged by sees a write
    for (const QString& serial : serials)
        QCOMPARE(settingsOf(serial, scenario.startsWith("each") ? "two" : scenario), wanted);

    const CliRun bare = cli(QStringList { "flash", firmware(false), "--yes", "--preset", "Газель" }
            + line + QStringList { "--json" },
        scenario);
    QCOMPARE(bare.exitCode, 2);
    // One module says it on stderr; a line of modules in each module's line of the result.
    QVERIFY2(
        (bare.errText() + bare.outText()).contains("нет базы автомобилей"), bare.out.constData());
    // Nothing to wait for: a file without a car database is refused for every module at once,
    // and the file is not said to lack what it has.
    if (scenario.startsWith("each")) {
        QCOMPARE(bare.error().value("kind").toString(), QStringLiteral("car-not-found"));
        QVERIFY2(!bare.errText().contains("Ожидание следующего модуля"), bare.err.constData());
        QVERIFY2(bare.errText().contains("автомобиля 102")
                && bare.errText().contains("из шаблона «Газель»"),
            bare.err.constData());
    }
    QVERIFY2(!run.errText().contains("нет базы автомобилей"), run.err.constData());
}

// The preset is read once, when the job is approved: a file replaced on disk at every request
// the module receives changes nothing of what is written.
void tst_CliInstaller::aPresetFileReplacedDuringTheJobIsNotWhatIsWritten()
{
    const QString approved = folder->filePath("approved.json");
    const QString other = folder->filePath("other.json");
    QCOMPARE(cli({ "set", "--car", "102", "--off", "2", "--on", "3", "--yes" }, "one").exitCode, 0);
    QCOMPARE(cli({ "preset", "save", "Газель" }, "one").exitCode, 0);
    QCOMPARE(cli({ "preset", "export", "Газель", approved }, "one").exitCode, 0);
    const QJsonObject wanted = settingsOf(First, "one");
    QCOMPARE(cli({ "set", "--car", "101", "--on", "2", "--off", "3", "--yes" }, "one").exitCode, 0);
    QCOMPARE(cli({ "preset", "save", "Другой" }, "one").exitCode, 0);
    QCOMPARE(cli({ "preset", "export", "Другой", other }, "one").exitCode, 0);
    QVERIFY(settingsOf(First, "one") != wanted);

    QProcessEnvironment environment = CliRun::environment("one", folder->path());
    environment.insert("TARSVIND_CLI_SIM_REPLACE", approved + '=' + other);
    const CliRun run
        = CliRun::runIn({ "flash", firmware(true), "--yes", "--preset", approved, "--json" },
            environment, folder->path());

    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(settingsOf(First, "one"), wanted);
}

void tst_CliInstaller::aPresetThatCannotGoOnWritesNoFirmware_data()
{
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("withCars");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("modules");
    QTest::newRow("a file without a car database")
        << QStringList {} << "one" << false << 2 << "car-not-found" << 1;
    QTest::newRow("--all, a file without a car database")
        << QStringList { "--all" } << "two" << false << 2 << "some-failed" << 2;
}

// The preset is planned against the car database the file brings and the page the module
// holds, before anything is erased: a preset that cannot go on leaves every module as it was,
// each with a journal line that says the firmware write was refused and why, and a summary
// that writes none of them down as written.
void tst_CliInstaller::aPresetThatCannotGoOnWritesNoFirmware()
{
    QFETCH(QStringList, line);
    QFETCH(QString, scenario);
    QFETCH(bool, withCars);
    QFETCH(int, exitCode);
    QFETCH(QString, kind);
    QFETCH(int, modules);
    QCOMPARE(cli({ "preset", "save", "Газель", "--serial", First }, "one").exitCode, 0);
    const int journalled = Journal().read().entries.size();

    const CliRun run = cli(
        QStringList { "flash", firmware(withCars), "--yes", "--preset", "Газель", "--json" } + line,
        scenario);

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.error().value("kind").toString(), kind);
    for (int number = 1; number <= modules; ++number)
        QCOMPARE(erases(number), 0);
    QList<JournalEntry> refused;
    const QList<JournalEntry> entries = Journal().read().entries;
    for (const JournalEntry& entry : entries.mid(journalled)) {
        if (entry.operation == JournalEntry::Operation::FirmwareWrite) {
            QVERIFY(entry.refused && !entry.succeeded && entry.id.isEmpty());
            refused << entry;
        }
    }
    QCOMPARE(refused.size(), modules);
    if (line.contains("--all")) {
        QCOMPARE(run.json().value("written").toArray(), QJsonArray());
        QCOMPARE(run.json().value("notConfigured").toArray(), QJsonArray());
        QCOMPARE(run.json().value("failed").toArray().size(), modules);
    }
}

void tst_CliInstaller::presetsWriteAnErasedPageAnew_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("modules");
    QTest::newRow("set --preset") << QStringList { "set" } << "erasedpage" << true << 1;
    QTest::newRow("flash --preset") << QStringList { "flash", "FILE" } << "erasedpage" << true << 1;
    QTest::newRow("flash --all --preset")
        << QStringList { "flash", "FILE", "--all" } << "two,erasedpage" << true << 2;
    QTest::newRow("set --preset, nobody to answer")
        << QStringList { "set" } << "erasedpage" << false << 1;
}

// An erased page is written anew by a preset as `set --car` writes it: the defaults, then the
// preset's car and the settings that car offers. The page has no backup: the user is asked, or
// says yes beforehand.
void tst_CliInstaller::presetsWriteAnErasedPageAnew()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    QFETCH(bool, yes);
    QFETCH(int, modules);
    QCOMPARE(cli({ "set", "--serial", First, "--car", "102", "--off", "1", "--on", "14", "--yes" })
                 .exitCode,
        0);
    QCOMPARE(cli({ "preset", "save", "Газель", "--serial", First }).exitCode, 0);
    const QJsonArray preset
        = cli({ "settings", "--serial", First, "--json" }).json().value("settings").toArray();
    arguments.replaceInStrings("FILE", firmware(true));
    arguments << "--preset"
              << "Газель";
    // A line's result is read as the operator reads it: its lines of text.
    if (modules == 1)
        arguments << "--json";
    if (!arguments.contains("--all"))
        arguments << "--serial" << First;
    if (yes)
        arguments << "--yes";
    const int journalled = Journal().read().entries.size();

    const CliRun run = cli(arguments, scenario);

    QVERIFY2(run.errText().contains("Резервная копия настроек не сделана"), run.err.constData());
    int saved = 0;
    for (const JournalEntry& entry : Journal().read().entries.mid(journalled))
        saved += entry.operation == JournalEntry::Operation::SettingsSave && entry.succeeded;
    if (!yes) {
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(saved, 0);
        return;
    }
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(saved, modules);
    // A module alone says it in a note; on a line, the erased module's line of the result says
    // it, the other module's does not.
    if (modules == 1) {
        QVERIFY2(run.errText().contains("записана заново"), run.err.constData());
    } else {
        const QStringList anew = run.outText().split('\n').filter("записана заново");
        QCOMPARE(anew.size(), 1);
        QVERIFY2(anew.first().startsWith(First), qPrintable(anew.first()));
    }
    const QJsonObject written = cli({ "settings", "--serial", First, "--json" }).json();
    QCOMPARE(written.value("car").toObject().value("number").toInt(), 102);
    const QJsonArray settings = written.value("settings").toArray();
    const QList<bool> defaults = SettingsDefaults::flags();
    for (int k = 0; k < 14; ++k) {
        const QJsonObject setting = settings[k].toObject();
        const bool wanted = setting.value("offered").toBool()
            ? preset[k].toObject().value("on").toBool()
            : defaults[k];
        QCOMPARE(setting.value("on").toBool(), wanted);
    }
}

// The report from the module plugged in, and from the journal by serial number with no module.
void tst_CliInstaller::report()
{
    // The job: the firmware, then the settings.
    QCOMPARE(cli({ "flash", firmware(true), "--serial", First, "--yes" }).exitCode, 0);
    QCOMPARE(cli({ "set", "--serial", First, "--car", "102", "--off", "2", "--yes" }).exitCode, 0);
    const QString file = folder->filePath("report.html");
    // The module plugged in alone: --serial would make it the journal's report.
    const CliRun fromModule = cli({ "report", "--output", file, "--technician", "Иван Петров",
                                      "--vehicle", "А123ВС 77", "--json" },
        "one");
    QVERIFY2(fromModule.exitCode == 0, fromModule.err.constData());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    for (const QString& expected : { QString(First), QStringLiteral("ГАЗель Next 2009"),
             QStringLiteral("Иван Петров"), QStringLiteral("А123ВС 77") })
        QVERIFY2(html.contains(expected), qPrintable(expected));
    QCOMPARE(fromModule.json().value("changed").toArray(), QJsonArray { 2 });
    // No folder of this machine's in the customer's paper: the backup by its file name.
    const QString backup = fromModule.json().value("backupBefore").toString();
    QVERIFY2(backup.endsWith(".json") && !backup.contains('/'), qPrintable(backup));
    QVERIFY(html.contains(backup));
    QVERIFY2(!html.contains(folder->path()), qPrintable(html));
    // Every write of the job, the firmware write with its versions.
    QStringList job;
    for (const QJsonValue& write : fromModule.json().value("job").toArray())
        job << write.toObject().value("operation").toString();
    QCOMPARE(job, QStringList({ "firmware-write", "settings-save" }));
    QVERIFY2(html.contains("→ 1.03.4501"), qPrintable(html));
    // A setting the car does not offer is marked so, as `settings` names it.
    QJsonArray notOffered;
    for (const QJsonValue& setting :
        cli({ "settings", "--serial", First, "--json" }).json().value("settings").toArray()) {
        if (!setting.toObject().value("offered").toBool())
            notOffered.append(setting.toObject().value("index"));
    }
    QVERIFY(!notOffered.isEmpty());
    QCOMPARE(fromModule.json().value("notOffered").toArray(), notOffered);
    QCOMPARE(html.count("не поддерживается автомобилем"), notOffered.size());

    const CliRun fromJournal = cli({ "report", "--serial", First, "--json" }, "none");
    QVERIFY2(fromJournal.exitCode == 0, fromJournal.err.constData());
    const QJsonObject document = fromJournal.json();
    QCOMPARE(document.value("serial").toString(), QString(First));
    QCOMPARE(document.value("car").toObject().value("number").toInt(), 102);
    QVERIFY(document.value("html").toString().contains("ГАЗель Next 2009"));
    // With no car database read, what the car offers is not claimed either way.
    QVERIFY(document.value("notOffered").isNull());
    QCOMPARE(document.value("job").toArray().size(), 2);

    const CliRun unknown = cli({ "report", "--serial", "TCT-0000", "--json" }, "none");
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.error().value("kind").toString(), QStringLiteral("not-in-journal"));
    QCOMPARE(cli({ "report", "--output", folder->filePath("r.pdf") }).exitCode, 2);
}

// Two benches, one data folder: each writes its own module at the same time, round after round.
// Every write keeps its journal lines and its backup, and two backups of one module taken in
// the same second by two machines are two files.
void tst_CliInstaller::twoMachinesShareTheDataFolder()
{
    const auto environment = [this](const QString& machine) {
        QProcessEnvironment environment = CliRun::environment("two", folder->path());
        environment.insert("TARSVIND_MACHINE_ID", machine);
        // What is not shared: each bench has its own modules and its own lock.
        environment.insert("TARSVIND_CLI_SIM_STATE", folder->filePath("modules-" + machine));
        environment.insert("TARSVIND_LOCK_FILE", folder->filePath(machine + ".lock"));
        return environment;
    };
    const auto atOnce = [&](const QStringList& first, const QStringList& second) {
        QProcess a;
        QProcess b;
        a.setProcessEnvironment(environment("bench-a"));
        b.setProcessEnvironment(environment("bench-b"));
        a.start(CLI_PROGRAM, first);
        b.start(CLI_PROGRAM, second);
        const bool ended = a.waitForFinished(60000) && b.waitForFinished(60000);
        return ended && a.exitCode() == 0 && b.exitCode() == 0;
    };
    constexpr int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        const QString change = round % 2 ? "--off" : "--on";
        QVERIFY(atOnce({ "set", "--serial", First, change, "3", "--yes" },
            { "set", "--serial", Second, change, "3", "--yes" }));
    }
    // Bench b's first module is made to differ from bench a's, then both back it up at once.
    QVERIFY(atOnce(
        { "settings", "--serial", First }, { "set", "--serial", First, "--on", "6", "--yes" }));
    QVERIFY(atOnce({ "backup", "--serial", First }, { "backup", "--serial", First }));

    const Journal::Reading reading = Journal().read();
    QCOMPARE(reading.skipped, 0);
    // One journal per machine, and none of this test process's own among them.
    QStringList journals;
    for (const QString& file : Journal().files()) {
        if (QFile::exists(file))
            journals << QFileInfo(file).fileName();
    }
    QCOMPARE(journals.size(), 2);
    int saves = 0;
    QStringList backedUp;
    for (const JournalEntry& entry : Journal::history(reading.entries)) {
        QVERIFY(entry.stage != JournalEntry::Stage::Interrupted);
        if (entry.operation == JournalEntry::Operation::SettingsSave && entry.succeeded)
            ++saves;
        if (entry.operation == JournalEntry::Operation::Backup && entry.succeeded)
            backedUp << entry.backupPath;
        if (!entry.backupPath.isEmpty())
            QVERIFY2(QFile::exists(entry.backupPath), qPrintable(entry.backupPath));
    }
    QCOMPARE(saves, 2 * rounds + 1);
    // One module, two machines, the same second: two files side by side.
    QCOMPARE(backedUp.size(), 2);
    QVERIFY(backedUp[0] != backedUp[1]);
    QCOMPARE(QFileInfo(backedUp[0]).path(), QFileInfo(backedUp[1]).path());
}

// A folder from before the per-machine journals: its single journal and its untagged backup
// names are read with the new ones.
void tst_CliInstaller::olderDataFolderStillReads()
{
    const CliRun set = cli({ "set", "--serial", First, "--on", "3", "--yes", "--json" });
    QCOMPARE(set.exitCode, 0);
    const QString backup = set.json().value("backup").toString();
    QVERIFY(QFile::exists(backup));
    // The same backup under the name the older version gave it, and its line in the old journal.
    const QString untagged = QFileInfo(backup).path() + "/20200101-120000.json";
    QVERIFY(QFile::copy(backup, untagged));
    JournalEntry old;
    old.operation = JournalEntry::Operation::Backup;
    old.stage = JournalEntry::Stage::Ended;
    old.time = QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    old.serial = First;
    old.succeeded = true;
    old.backupPath = untagged;
    QVERIFY(Journal(folder->filePath("data/journal.jsonl")).append(old));

    const CliRun history = cli({ "history", "--serial", First, "--json" }, "none");
    QCOMPARE(history.exitCode, 0);
    const QJsonArray entries = history.json().value("entries").toArray();
    QVERIFY2(entries.size() >= 2, history.out.constData());
    QCOMPARE(entries.first().toObject().value("backup").toString(), untagged);

    const CliRun restored = cli({ "restore", untagged, "--serial", First, "--yes", "--json" });
    QVERIFY2(restored.exitCode == 0, restored.err.constData());
}

QTEST_GUILESS_MAIN(tst_CliInstaller)
#include "tst_cliinstaller.moc"
