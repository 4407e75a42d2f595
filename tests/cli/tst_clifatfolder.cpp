#include "backupfile.h"
#include "clirun.h"
#include "journal.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// A data folder on a file system that offers neither a no-replace rename nor hard links: FAT,
// mounted through FUSE (Debian's fusefat) as a USB stick or some network shares are. Backups,
// presets and library copies are still made without replacing anything and never seen torn;
// a read-only one is said as a file system that refuses, not as a full disk.
class tst_CliFatFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void filesAreMadeThere();
    void emptyReservationsArePassedOver();
    void aKilledWriteLeavesNothingTorn();
    void aBackupKilledAsItIsNamedLeavesNothingTorn();
    void aReadOnlyFolderIsSaidAsSuch();

private:
    // A FAT image of its own mounted at `mountPoint`; empty with the reason in `why` otherwise.
    bool mount(const QString& image, const QString& mountPoint, bool writable, QString* why);
    CliRun cli(const QStringList& arguments, const QString& scenario = "one") const;
    QProcessEnvironment environment(const QString& scenario) const;
    QString data() const { return fat + "/data"; }
    QString firmware(const QString& name, int blocks = 4) const;
    QStringList filesUnder(const QString& folder) const;

    QTemporaryDir work;
    QString fat;
    QString readOnly;
    QStringList mounted;
};

bool tst_CliFatFolder::mount(
    const QString& image, const QString& mountPoint, bool writable, QString* why)
{
    const QString mkfs
        = QStandardPaths::findExecutable("mkfs.vfat", { "/usr/sbin", "/sbin", "/usr/bin", "/bin" });
    const QString fusefat = QStandardPaths::findExecutable("fusefat");
    if (mkfs.isEmpty() || fusefat.isEmpty()) {
        *why = "mkfs.vfat or fusefat is not installed (scripts/setup installs them)";
        return false;
    }
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024)) {
        *why = file.errorString();
        return false;
    }
    file.close();
    QProcess format;
    format.start(mkfs, { image });
    if (!format.waitForFinished(60000) || format.exitCode() != 0) {
        *why = "mkfs.vfat: " + format.readAllStandardError();
        return false;
    }
    QDir().mkpath(mountPoint);
    QProcess fuse;
    fuse.start(fusefat, { "-o", writable ? "rw+" : "ro", image, mountPoint });
    struct stat above { };
    struct stat below { };
    if (!fuse.waitForFinished(60000) || fuse.exitCode() != 0
        || ::stat(QFile::encodeName(work.path()), &above) != 0
        || ::stat(QFile::encodeName(mountPoint), &below) != 0 || above.st_dev == below.st_dev) {
        *why = "fusefat: " + fuse.readAllStandardError();
        return false;
    }
    mounted << mountPoint;
    return true;
}

void tst_CliFatFolder::initTestCase()
{
    QVERIFY(work.isValid());
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0)
        QSKIP("/dev/fuse cannot be opened here: no FUSE mount, the FAT folder is not tried.");
    ::close(fuse);
    QString why;
    fat = work.filePath("fat");
    readOnly = work.filePath("fat-ro");
    if (!mount(work.filePath("fat.img"), fat, true, &why)
        || !mount(work.filePath("fat-ro.img"), readOnly, false, &why))
        QSKIP(qPrintable("No FAT file system could be mounted: " + why));
}

void tst_CliFatFolder::cleanupTestCase()
{
    for (const QString& point : std::as_const(mounted)) {
        QProcess unmount;
        unmount.start("fusermount", { "-u", point });
        unmount.waitForFinished(60000);
    }
}

void tst_CliFatFolder::init()
{
    QVERIFY(QDir(data()).removeRecursively());
    QDir(work.filePath("modules")).removeRecursively();
}

QProcessEnvironment tst_CliFatFolder::environment(const QString& scenario) const
{
    QProcessEnvironment environment = CliRun::environment(scenario, work.path());
    environment.insert("TARSVIND_DATA_DIR", data());
    return environment;
}

CliRun tst_CliFatFolder::cli(const QStringList& arguments, const QString& scenario) const
{
    return CliRun::runIn(arguments, environment(scenario), work.path());
}

QString tst_CliFatFolder::firmware(const QString& name, int blocks) const
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.revisionMinor = 3;
    section.revision = 4501;
    ScenarioBuilder::stampVersion(section);
    const QString path = work.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(
            ScenarioBuilder::firmwareFile({ section, ScenarioBuilder::carDatabaseSection() }));
    return path;
}

QStringList tst_CliFatFolder::filesUnder(const QString& folder) const
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(data()).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Each kind of file is made, a name taken is never replaced, and nothing is left beside them.
void tst_CliFatFolder::filesAreMadeThere()
{
    const CliRun backup = cli({ "backup", "--json" });
    QVERIFY2(backup.exitCode == 0, backup.err.constData());
    const QString stored = backup.json().value("backup").toString();
    QVERIFY(QFileInfo(stored).size() > 0);

    QCOMPARE(cli({ "preset", "save", "Doors" }).exitCode, 0);
    const QByteArray preset = [this] {
        QFile file(data() + "/presets/doors.json");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(!preset.isEmpty());
    // Taken: refused, and the file there is as it was.
    const CliRun again = cli({ "preset", "save", "Doors", "--json" });
    QCOMPARE(again.error().value("kind").toString(), QStringLiteral("preset-refused"));

    const QString file = firmware("new.bin");
    QCOMPARE(cli({ "check", file }, "none").exitCode, 0);
    const CliRun flashed = cli({ "flash", file, "--yes", "--json" });
    QVERIFY2(flashed.exitCode == 0, flashed.err.constData());
    QCOMPARE(flashed.json().value("versionAfter").toString(), QStringLiteral("1.03.4501"));

    const QStringList files = filesUnder(data());
    QCOMPARE(files.filter(QRegularExpression("^firmware/.*\\.bin$")).size(), 1);
    // The flash's backup is the same page as the one made before: kept once.
    QCOMPARE(files.filter(QRegularExpression("^backups/.*\\.json$")).size(), 1);
    QCOMPARE(flashed.json().value("backup").toString(), stored);
    QCOMPARE(files.filter(QRegularExpression("^presets/")), QStringList { "presets/doors.json" });
    QCOMPARE(files.filter(QRegularExpression("\\.tmp$")), QStringList());
    QFile kept(data() + "/presets/doors.json");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), preset);
}

// What a writer killed between its reservation and its rename leaves: an empty file under the
// final name, and its temporary beside it. Readers pass over both; a new file takes another
// name; the reservation is never written over.
void tst_CliFatFolder::emptyReservationsArePassedOver()
{
    QCOMPARE(cli({ "backup" }).exitCode, 0);
    QCOMPARE(cli({ "preset", "save", "Doors" }).exitCode, 0);
    const QString backups = QFileInfo(filesUnder(data()).filter("backups/").first()).path();
    for (const QString& name :
        { data() + "/presets/cut.json", data() + "/" + backups + "/29991231-235959.json",
            data() + "/presets/cut.json.1a2b.tmp" }) {
        QFile reservation(name);
        QVERIFY2(reservation.open(QIODevice::WriteOnly), qPrintable(name));
    }

    const CliRun listed = cli({ "preset", "list", "--json" }, "none");
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.json().value("presets").toArray().size(), 1);
    QVERIFY2(listed.err.isEmpty(), listed.err.constData());
    const CliRun saved = cli({ "preset", "save", "Cut", "--json" });
    QVERIFY2(saved.exitCode == 0, saved.err.constData());
    QVERIFY(saved.json().value("file").toString() != data() + "/presets/cut.json");
    QCOMPARE(QFileInfo(data() + "/presets/cut.json").size(), 0);
    // A write takes its backup beside the empty name dated later than any, and never over it.
    QCOMPARE(cli({ "set", "--off", "2", "--yes" }).exitCode, 0);
    QCOMPARE(filesUnder(data() + "/" + backups).size(), 3);
    QCOMPARE(QFileInfo(data() + "/" + backups + "/29991231-235959.json").size(), 0);
}

// kill -9 in the middle of a firmware write on the FAT folder: the backup and the library copy
// made before it are whole, the journal tells the cut write, and the write is resumed from there.
void tst_CliFatFolder::aKilledWriteLeavesNothingTorn()
{
    // Long enough that the write is under way when it is killed.
    const QString file = firmware("cut.bin", 64);
    QProcess process;
    process.setProcessEnvironment(environment("paced"));
    process.setWorkingDirectory(work.path());
    process.start(CLI_PROGRAM, { "flash", file, "--yes" });
    QVERIFY(process.waitForStarted());
    const Journal journal(data() + "/journal.jsonl");
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QList<JournalEntry> lines = journal.read().entries;
            return !lines.isEmpty() && lines.last().stage == JournalEntry::Stage::Started;
        },
        60000));
    process.kill();
    QVERIFY(process.waitForFinished(30000));

    for (const QString& name : filesUnder(data())) {
        QVERIFY2(!name.endsWith(".tmp"), qPrintable(name));
        QVERIFY2(QFileInfo(data() + "/" + name).size() > 0, qPrintable(name));
    }
    const CliRun history = cli({ "history", "--json" }, "none");
    QCOMPARE(history.json().value("entries").toArray().last().toObject().value("result").toString(),
        QStringLiteral("interrupted"));
    const CliRun resumed = cli({ "flash", "--resume", "--yes", "--json" });
    QVERIFY2(resumed.exitCode == 0, resumed.err.constData());
    QCOMPARE(resumed.json().value("versionAfter").toString(), QStringLiteral("1.03.4501"));
}

// kill -9 the moment the backup before a write starts being made in its folder: whatever the
// kill caught, every backup there is whole or an empty reservation that nothing reads, and the
// next backup is made beside it.
void tst_CliFatFolder::aBackupKilledAsItIsNamedLeavesNothingTorn()
{
    QCOMPARE(cli({ "backup" }).exitCode, 0);
    const QString folder
        = data() + "/" + QFileInfo(filesUnder(data()).filter("backups/").first()).path();
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    QVERIFY(
        ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO)
        >= 0);
    QProcess process;
    // Paced: the page is written slowly after its backup, so the kill finds the command there.
    process.setProcessEnvironment(environment("paced"));
    process.setWorkingDirectory(work.path());
    // Another page than the first backup's, so a backup of it is a new file.
    process.start(CLI_PROGRAM, { "set", "--off", "2", "--yes" });
    QVERIFY(process.waitForStarted());
    // The first name made there (the backup's temporary) wakes the test at once, and the kill
    // follows before anything else is done, while the backup is being written.
    bool named = false;
    for (int wait = 0; !named && wait < 600 && process.state() == QProcess::Running; ++wait) {
        pollfd ready { watch, POLLIN, 0 };
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got && !named;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            named = event->len > 0;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    // Only a process still there is killed: a pid of 0 would be this test's own group.
    const bool killed
        = named && process.processId() > 0 && ::kill(pid_t(process.processId()), SIGKILL) == 0;
    ::close(watch);
    QVERIFY(named);
    QVERIFY(killed);
    process.waitForFinished(30000);
    QCOMPARE(process.state(), QProcess::NotRunning);

    for (const QFileInfo& file : QDir(folder).entryInfoList({ "*.json" }, QDir::Files)) {
        if (file.size() > 0)
            QVERIFY2(BackupFile::read(file.absoluteFilePath()).ok(), qPrintable(file.fileName()));
    }
    const int before = QDir(folder).entryList({ "*.json" }, QDir::Files).size();
    QCOMPARE(cli({ "set", "--off", "2", "--yes" }).exitCode, 0);
    QCOMPARE(QDir(folder).entryList({ "*.json" }, QDir::Files).size(), before + 1);
}

// A data folder the file system will not write: the backup due before a write is not kept, and
// the advice says the file system refused, not that the disk is full.
void tst_CliFatFolder::aReadOnlyFolderIsSaidAsSuch()
{
    QProcessEnvironment environment = this->environment("one");
    environment.insert("TARSVIND_DATA_DIR", readOnly + "/data");
    const CliRun run
        = CliRun::runIn({ "set", "--off", "2", "--yes", "--json" }, environment, work.path());
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("backup-not-kept"));
    QVERIFY2(run.errText().contains("Файловая система папки данных отказала"), run.err.constData());
    QVERIFY2(!run.errText().contains("Освободите место"), run.err.constData());
}

QTEST_GUILESS_MAIN(tst_CliFatFolder)
#include "tst_clifatfolder.moc"
