#include "clirun.h"
#include "machineid.h"
#include "preset.h"
#include "presetformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

private:
    QString data() const { return folder->filePath("data"); }
    void fifo(const QString& path) { QCOMPARE(::mkfifo(QFile::encodeName(path), 0600), 0); }
    void write(const QString& path, const QByteArray& bytes);
    QString preset(const QString& name, const QString& carName, const QString& file);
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

QTEST_GUILESS_MAIN(tst_SharedFolder)
#include "tst_sharedfolder.moc"
