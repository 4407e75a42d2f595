#include "backupfile.h"
#include "clifoldertest.h"
#include "clirun.h"
#include "machineid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

// The command line as a script sees it, arguments in, exit status, a JSON document on stdout and
// messages on stderr out, against simulated modules set up per run. Here: set: the car and settings
// written, backed up first and read back after; refused, short of room, on a page erased or
// damaged.
class tst_CliSet : public CliFolderTest {
    Q_OBJECT
private slots:
    void init();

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
    void setRepairsAnErasedPage();
    void settingsByName();
};

void tst_CliSet::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_CliSet::setSavesVerifiesAndBacksUp()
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

void tst_CliSet::setRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("car not in the database")
        << QStringList { "set", "--car", "9999" } << "Автомобиля 9999 нет в базе модуля";
    QTest::newRow("name not in the database") << QStringList { "set", "--car-name", "Trabant" }
                                              << "Автомобиля «Trabant» нет в базе модуля";
}

// Nothing is written: the page is as it was, and the journal says the save was refused, and why.
void tst_CliSet::setRefused()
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

void tst_CliSet::settingsTheCarDoesNotOfferAreLeftAsHeld_data()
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
void tst_CliSet::settingsTheCarDoesNotOfferAreLeftAsHeld()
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

void tst_CliSet::verificationMismatch()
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
void tst_CliSet::setWithoutRoomForItsBackup()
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

void tst_CliSet::fullDiskRefusesTheWrite_data()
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
void tst_CliSet::fullDiskRefusesTheWrite()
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
void tst_CliSet::dataFolderIsPrivate()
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

// An erased page is written anew from the command line as the settings panel writes it: the
// car named, the defaults, the changes asked for. It has no backup: the user is asked, or says
// yes beforehand.
void tst_CliSet::setRepairsAnErasedPage()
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
void tst_CliSet::settingsByName()
{
    QCOMPARE(cli({ "set", "--off", "Стояночный тормоз", "--on", "engine running" }).exitCode, 0);
    const QJsonArray list = cli({ "settings", "--json" }).json().value("settings").toArray();
    QCOMPARE(list[1].toObject().value("on").toBool(), false);
    QCOMPARE(list[2].toObject().value("on").toBool(), true);
    const CliRun unknown = cli({ "set", "--on", "turbo" });
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(unknown.errText().contains("или её название"), unknown.err.constData());
}

QTEST_GUILESS_MAIN(tst_CliSet)
#include "tst_cliset.moc"
