#include "backupfile.h"
#include "clirun.h"
#include "journal.h"
#include "journalentry.h"
#include "machineid.h"
#include "preset.h"
#include "presetformat.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The command line against a data folder that other benches and accounts share and that holds
// whatever they, a torn sync or a prank put there: each command ends, says what it could not
// read, changes no mode it did not make and loses no file.
class tst_SharedFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void hostileFolder_data();
    void hostileFolder();
    void markupAndControlsArePrinted();
    void presetPathBeforeName();
    void concurrentPresetImports();
    void concurrentBackups();
    void concurrentLibraryCopies_data();
    void concurrentLibraryCopies();
    void anotherAccountsFileIsSaid_data();
    void anotherAccountsFileIsSaid();
    void groupFolderStaysShared_data();
    void groupFolderStaysShared();

private:
    QString data() const { return folder->filePath("data"); }
    void fifo(const QString& path) { QCOMPARE(::mkfifo(QFile::encodeName(path), 0600), 0); }
    void write(const QString& path, const QByteArray& bytes);
    QString preset(const QString& name, const QString& carName, const QString& file);
    // A firmware file for the simulated module, version 1.03.0045, of `blocks` blocks: builds
    // of one version with other bytes.
    QString firmware(const QString& name, int blocks);
    QByteArray contents(const QString& path) const;
    // Every name under the folder with its mode, links not followed.
    QMap<QString, uint> snapshot(const QString& root) const;

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QTemporaryDir> elsewhere;
};

void tst_SharedFolder::init()
{
    folder = std::make_unique<QTemporaryDir>();
    elsewhere = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(data() + "/presets"));
    QVERIFY(QDir().mkpath(data() + "/backups"));
}

void tst_SharedFolder::write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString tst_SharedFolder::preset(const QString& name, const QString& carName, const QString& file)
{
    Preset preset;
    preset.name = name;
    preset.carNumber = 3;
    preset.carName = carName;
    preset.time = QDateTime::currentDateTime();
    for (int k = 0; k < 14; ++k)
        preset.settings << (k % 2 == 0);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(PresetFormat::encode(preset));
    return file;
}

QString tst_SharedFolder::firmware(const QString& name, int blocks)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.devID = QByteArray("T\x01\x02\x03", 4);
    section.revisionMinor = 3;
    section.revision = 45;
    ScenarioBuilder::stampVersion(section, 1, 3, 45);
    const QString path = folder->filePath(name);
    write(path, ScenarioBuilder::firmwareFile({ section }));
    return path;
}

QByteArray tst_SharedFolder::contents(const QString& path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, uint> tst_SharedFolder::snapshot(const QString& root) const
{
    QMap<QString, uint> modes;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info { };
        if (::lstat(QFile::encodeName(path), &info) == 0)
            modes.insert(path, uint(info.st_mode));
    }
    struct stat info { };
    if (::lstat(QFile::encodeName(root), &info) == 0)
        modes.insert(root, uint(info.st_mode));
    return modes;
}

void tst_SharedFolder::hostileFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said"); // a name the command must name as unreadable
    QTest::newRow("history") << QStringList { "history", "--all" } << "journal-";
    QTest::newRow("preset list") << QStringList { "preset", "list" } << "fifo.json";
    QTest::newRow("info") << QStringList { "info" } << QString();
    QTest::newRow("backup") << QStringList { "backup" } << QString();
    QTest::newRow("set --preset") << QStringList { "set", "--preset", "fifo", "--yes" }
                                  << QString();
}

// FIFOs under every name the command line reads, links to a world-writable folder and to a
// file of another account, a huge torn journal: nothing hangs, nothing elsewhere changes mode.
void tst_SharedFolder::hostileFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const QString tag = MachineId::tag();
    fifo(data() + "/journal-" + tag + ".jsonl");
    fifo(data() + "/journal.jsonl");
    fifo(data() + "/firmware-dialog-folder");
    fifo(data() + "/presets/fifo.json");
    // A journal of another bench: 3 MB on one line, then a whole entry after it.
    write(data() + "/journal-0badbe7c.jsonl", QByteArray(3 * 1024 * 1024, 'x') + '\n');
    // The library: a link to a world-writable, sticky folder elsewhere, which must keep its mode.
    const QString sticky = elsewhere->filePath("sticky");
    QVERIFY(QDir().mkdir(sticky));
    QCOMPARE(::chmod(QFile::encodeName(sticky), 01777), 0);
    QCOMPARE(::lchown(QFile::encodeName(sticky), 4242, 4242), 0);
    QVERIFY(QFile::link(sticky, data() + "/firmware"));
    QCOMPARE(::lchown(QFile::encodeName(data() + "/firmware"), 4242, 4242), 0);
    // A preset of another account behind a link that account placed.
    const QString strangers = preset("Чужой", "car", elsewhere->filePath("strangers.json"));
    QCOMPARE(::chown(QFile::encodeName(strangers), 4242, 4242), 0);
    QVERIFY(QFile::link(strangers, data() + "/presets/stranger.json"));
    QCOMPARE(::lchown(QFile::encodeName(data() + "/presets/stranger.json"), 4242, 4242), 0);

    const QMap<QString, uint> outside = snapshot(elsewhere->path());
    const QMap<QString, uint> before = snapshot(data());
    const CliRun run = CliRun::run(arguments, "one", folder->path(), {}, 120000);
    QVERIFY2(!run.crashed && run.exitCode >= 0, qPrintable(run.errText()));
    QCOMPARE(snapshot(elsewhere->path()), outside);
    // Nothing there before is gone or changed its mode (new files may have been made).
    const QMap<QString, uint> after = snapshot(data());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
    if (!said.isEmpty()) {
        QVERIFY2(run.exitCode != 0, qPrintable(run.outText()));
        QVERIFY2(run.errText().contains(said), qPrintable(run.errText()));
    }
    // The link of another account is never read: its preset is not listed.
    QVERIFY(!run.outText().contains("Чужой"));
}

void tst_SharedFolder::markupAndControlsArePrinted()
{
    preset("<img src=x>", "Kia \x1b]0;owned\x07Rio", data() + "/presets/markup.json");
    const CliRun run = CliRun::run({ "preset", "list" }, "one", folder->path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.out.contains('\x1b') && !run.out.contains('\x07'), run.out.constData());
    QVERIFY2(run.outText().contains("<img src=x>"), run.out.constData());
    QVERIFY2(run.outText().contains("Kia \\x1b]0;owned\\x07Rio"), run.out.constData());
}

// A path names the file, even when a preset in the folder bears the same name.
void tst_SharedFolder::presetPathBeforeName()
{
    const QString file = preset("Из файла", "file car", folder->filePath("given.json"));
    preset(file, "folder car", data() + "/presets/same.json");
    const CliRun run = CliRun::run({ "set", "--preset", file, "--yes" }, "one", folder->path());
    // The file's car is none the module knows: refused, and the refusal names the file's preset.
    QVERIFY2(run.errText().contains("«Из файла»"), qPrintable(run.errText()));
    QVERIFY2(!run.errText().contains("folder car"), qPrintable(run.errText()));
}

// Two programs importing presets of one name at once: one is added, the other refused, every
// round; the preset that stays is whole.
void tst_SharedFolder::concurrentPresetImports()
{
    const QString first = preset("Kia Rio", "first", folder->filePath("a.json"));
    const QString second = preset("kia rio", "second", folder->filePath("b.json"));
    const QProcessEnvironment environment = CliRun::environment("one", folder->path());
    for (int round = 0; round < 50; ++round) {
        QProcess a, b;
        a.setProcessEnvironment(environment);
        b.setProcessEnvironment(environment);
        a.start(CLI_PROGRAM, { "preset", "import", first });
        b.start(CLI_PROGRAM, { "preset", "import", second });
        QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
        QCOMPARE(int(a.exitCode() == 0) + int(b.exitCode() == 0), 1);
        const QStringList files = QDir(data() + "/presets").entryList({ "*.json" }, QDir::Files);
        QCOMPARE(files.size(), 1);
        const PresetFormat::Reading kept = PresetFormat::read(data() + "/presets/" + files.first());
        QVERIFY(kept.ok());
        QCOMPARE(kept.preset.carName, a.exitCode() == 0 ? QString("first") : QString("second"));
        QVERIFY(QFile::remove(data() + "/presets/" + files.first()));
    }
}

// Two benches cloned from one system image share the machine's tag, so their backups of one
// module in one second want one name: each keeps its own backup, under a name of its own, and
// is told that name, round after round.
void tst_SharedFolder::concurrentBackups()
{
    const auto bench = [this](const QString& name) {
        QProcessEnvironment environment = CliRun::environment("one", folder->path());
        environment.insert("TARSVIND_MACHINE_ID", "cloned-image-machine-id");
        environment.insert("TARSVIND_CLI_SIM_STATE", folder->filePath("modules-" + name));
        environment.insert("TARSVIND_LOCK_FILE", folder->filePath(name + ".lock"));
        return environment;
    };
    const QProcessEnvironment a = bench("a");
    const QProcessEnvironment b = bench("b");
    // Bench b's module holds other settings, so neither backup can stand for the other; each
    // bench's page is learnt from a backup it takes alone.
    QCOMPARE(CliRun::runIn({ "set", "--on", "6", "--yes" }, b, folder->path()).exitCode, 0);
    const auto pageOf = [this](const QProcessEnvironment& bench) {
        QDir(data() + "/backups").removeRecursively();
        const CliRun run = CliRun::runIn({ "backup", "--json" }, bench, folder->path());
        return BackupFile::read(run.json().value("backup").toString()).record.page;
    };
    const QByteArray pageA = pageOf(a);
    const QByteArray pageB = pageOf(b);
    QVERIFY(!pageA.isEmpty() && !pageB.isEmpty() && pageA != pageB);

    for (int round = 0; round < 50; ++round) {
        QVERIFY(QDir(data() + "/backups").removeRecursively());
        QProcess first, second;
        first.setProcessEnvironment(a);
        second.setProcessEnvironment(b);
        first.start(CLI_PROGRAM, { "backup", "--json" });
        second.start(CLI_PROGRAM, { "backup", "--json" });
        QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        const QString firstPath
            = QJsonDocument::fromJson(first.readAllStandardOutput()).object()["backup"].toString();
        const QString secondPath
            = QJsonDocument::fromJson(second.readAllStandardOutput()).object()["backup"].toString();
        QVERIFY2(firstPath != secondPath, qPrintable(firstPath));
        const BackupReading firstBackup = BackupFile::read(firstPath);
        const BackupReading secondBackup = BackupFile::read(secondPath);
        QVERIFY2(firstBackup.ok(), qPrintable(firstPath + ": " + firstBackup.message));
        QVERIFY2(secondBackup.ok(), qPrintable(secondPath + ": " + secondBackup.message));
        QCOMPARE(firstBackup.record.page, pageA);
        QCOMPARE(secondBackup.record.page, pageB);
    }
}

void tst_SharedFolder::concurrentLibraryCopies_data()
{
    QTest::addColumn<QStringList>("arguments"); // what each program runs on its build
    QTest::addColumn<QString>("scenario");
    QTest::newRow("check") << QStringList { "check", "--json" } << "none";
    // Within each program the two threads keep the same bytes, while the other bench keeps its
    // own build.
    QTest::newRow("flash --all") << QStringList { "flash", "--all", "--yes" } << "two";
}

// Two benches keep two builds of one firmware version at once: both are in the library, each
// whole under a name of its own, and a check is told the name of its own copy.
void tst_SharedFolder::concurrentLibraryCopies()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, scenario);
    const QStringList files { firmware("first.bin", 4), firmware("second.bin", 5) };
    const QList<QByteArray> bytes { contents(files[0]), contents(files[1]) };
    QVERIFY(!bytes[0].isEmpty() && bytes[0] != bytes[1]);
    QList<QProcessEnvironment> benches;
    for (const QString name : { "a", "b" }) {
        QProcessEnvironment environment = CliRun::environment(scenario, folder->path());
        environment.insert("TARSVIND_MACHINE_ID", "bench-" + name);
        environment.insert("TARSVIND_CLI_SIM_STATE", folder->filePath("modules-" + name));
        environment.insert("TARSVIND_LOCK_FILE", folder->filePath(name + ".lock"));
        benches << environment;
    }
    const QString library = data() + "/firmware";
    for (int round = 0; round < 50; ++round) {
        QVERIFY(QDir(library).removeRecursively());
        QProcess programs[2];
        for (int n = 0; n < 2; ++n) {
            programs[n].setProcessEnvironment(benches[n]);
            programs[n].start(CLI_PROGRAM, arguments + QStringList { files[n] });
        }
        for (QProcess& program : programs) {
            QVERIFY(program.waitForFinished(60000));
            QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
        }
        QList<QByteArray> kept;
        for (const QString& name : QDir(library).entryList(QDir::Files))
            kept << contents(library + "/" + name);
        QCOMPARE(kept.size(), 2);
        QVERIFY(kept.contains(bytes[0]) && kept.contains(bytes[1]));
        if (arguments.first() != "check")
            continue;
        for (int n = 0; n < 2; ++n) {
            const QString copy = QJsonDocument::fromJson(programs[n].readAllStandardOutput())
                                     .object()["library"]
                                     .toString();
            QCOMPARE(contents(copy), bytes[n]);
        }
    }
}

void tst_SharedFolder::anotherAccountsFileIsSaid_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file"); // under the data folder, another account's, private
    QTest::addColumn<QString>("readable"); // what is printed all the same
    QTest::newRow("preset list") << QStringList { "preset", "list" } << "presets/private.json"
                                 << "Общий";
    QTest::newRow("history") << QStringList { "history", "--all" } << "journal-0badbe7c.jsonl"
                             << "информация о модуле";
}

// A file of another account that this account may not read is named with its reason and fails
// the command; what could be read is printed all the same.
void tst_SharedFolder::anotherAccountsFileIsSaid()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QString, readable);
    if (::geteuid() != 0)
        QSKIP("Needs root, to run the command line as another account.");
    const uint other = 4242;
    // The folders are the other account's to use, as a shared data folder is.
    for (const QString& path : { folder->path(), data(), data() + "/presets" })
        QCOMPARE(::chmod(QFile::encodeName(path), 0777), 0);
    preset("Общий", "car", data() + "/presets/shared.json");
    QCOMPARE(::chmod(QFile::encodeName(data() + "/presets/shared.json"), 0644), 0);
    JournalEntry line;
    line.operation = JournalEntry::Operation::Info;
    line.time = QDateTime::currentDateTimeUtc();
    QVERIFY(Journal(data() + "/journal-0badcafe.jsonl").append(line));
    QCOMPARE(::chmod(QFile::encodeName(data() + "/journal-0badcafe.jsonl"), 0644), 0);
    // Root's private file: what any other account finds in a folder shared with it.
    const QString secret = data() + "/" + file;
    if (file.endsWith(".jsonl"))
        write(secret, line.toJson() + '\n');
    else
        preset("Тайный", "car", secret);
    QCOMPARE(::chmod(QFile::encodeName(secret), 0600), 0);

    QProcess process;
    process.setProcessEnvironment(CliRun::environment("none", folder->path()));
    process.setWorkingDirectory(folder->path());
    process.start("setpriv",
        QStringList { QString("--reuid=%1").arg(other), QString("--regid=%1").arg(other),
            "--clear-groups", "--", CLI_PROGRAM }
            + arguments);
    QVERIFY(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() == 4, qPrintable(err));
    QVERIFY2(err.contains(QFileInfo(secret).fileName()), qPrintable(err));
    QVERIFY2(out.contains(readable), qPrintable(out));
}

void tst_SharedFolder::groupFolderStaysShared_data()
{
    QTest::addColumn<uint>("mode");
    QTest::newRow("setgid") << 02770u;
    // Sticky too: no account may remove or rename another's files in the folders made there.
    QTest::newRow("setgid, sticky") << 03770u;
}

// A data folder set up for a group (setgid, writable by the group) stays so: the programs change
// neither its mode nor its group, and what they make in it is the group's, whatever the umask;
// the folders they make have the folder's group, setgid and sticky bits.
void tst_SharedFolder::groupFolderStaysShared()
{
    QFETCH(uint, mode);
    if (::geteuid() != 0)
        QSKIP("Needs root, to give the folder to a group of its own.");
    const gid_t group = 4242;
    QVERIFY(QDir(data()).removeRecursively());
    QVERIFY(QDir().mkpath(data()));
    QCOMPARE(::chown(QFile::encodeName(data()), 0, group), 0);
    QCOMPARE(::chmod(QFile::encodeName(data()), mode_t(mode)), 0);
    const QString given = preset("Общий", "car", folder->filePath("given.json"));
    for (const QStringList& arguments :
        { QStringList { "preset", "import", given }, QStringList { "backup" } }) {
        QProcess process;
        process.setProcessEnvironment(CliRun::environment("one", folder->path()));
        process.setWorkingDirectory(folder->path());
        process.start(
            "sh", QStringList { "-c", "umask 077 && exec \"$0\" \"$@\"", CLI_PROGRAM } + arguments);
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    }
    struct stat info { };
    QCOMPARE(::stat(QFile::encodeName(data()), &info), 0);
    QCOMPARE(uint(info.st_mode & 07777), mode);
    QCOMPARE(info.st_gid, group);
    int folders = 0;
    int files = 0;
    QDirIterator it(data(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QCOMPARE(::lstat(QFile::encodeName(path), &info), 0);
        QVERIFY2(info.st_gid == group, qPrintable(path));
        if (S_ISDIR(info.st_mode)) {
            ++folders;
            QVERIFY2((info.st_mode & 07770) == mode, qPrintable(path));
        } else {
            ++files;
            QVERIFY2((info.st_mode & 0040) && !(info.st_mode & 0007), qPrintable(path));
        }
    }
    // presets/, backups/ and the module's folder; the preset, the backup and the journal.
    QVERIFY(folders >= 3 && files >= 3);
}

QTEST_GUILESS_MAIN(tst_SharedFolder)
#include "tst_sharedfolder.moc"
