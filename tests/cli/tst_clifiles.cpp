#include "clirun.h"
#include "filename.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// File names as the system has them, bytes that are no UTF-8 included, and the one rule for the
// files the command line writes where the user named them.
class tst_CliFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void writtenUnderTheBytesGiven_data();
    void writtenUnderTheBytesGiven();
    void readFromTheBytesGiven_data();
    void readFromTheBytesGiven();
    void replacedWhenAnsweredOnTheTerminal_data();
    void replacedWhenAnsweredOnTheTerminal();
    void presetNameProblemsToldAsThemselves_data();
    void presetNameProblemsToldAsThemselves();
    void onlyRegularFilesReplaced_data();
    void onlyRegularFilesReplaced();
    void dataFolderLinkNotReplaced();

private:
    CliRun cli(const QStringList& arguments, const QString& scenario = "one");
    // `name`'s bytes in the test's folder, as an argument keeps them.
    QString odd(const QByteArray& name) const;
    // The file's bytes, read by the name's bytes; empty when there is none.
    static QByteArray contents(const QString& name);
    static bool exists(const QString& name);
    void writeFirmware(const QString& name);
    std::unique_ptr<QTemporaryDir> folder;
};

namespace {

const QByteArray Odd("\xff\xfe-");

// The commands that write a file the user names, FILE standing for it; a preset "Двери" is
// there for export.
void writers()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("backup") << QStringList { "backup", "FILE" };
    QTest::newRow("preset export") << QStringList { "preset", "export", "Двери", "FILE" };
    QTest::newRow("report --output") << QStringList { "report", "--output", "FILE" };
}

} // namespace

void tst_CliFiles::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

// QTemporaryDir removes by Qt's names, which miss the files named with bytes that are no UTF-8.
void tst_CliFiles::cleanup()
{
    const QByteArray path = QFile::encodeName(folder->path());
    DIR* listing = ::opendir(path.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        if (QByteArray(entry->d_name).startsWith(Odd))
            ::unlink((path + '/' + entry->d_name).constData());
    }
    ::closedir(listing);
}

CliRun tst_CliFiles::cli(const QStringList& arguments, const QString& scenario)
{
    return CliRun::run(arguments, scenario, folder->path());
}

QString tst_CliFiles::odd(const QByteArray& name) const
{
    return FileName::fromNative(QFile::encodeName(folder->path()) + '/' + Odd + name);
}

QByteArray tst_CliFiles::contents(const QString& name)
{
    const int fd = ::open(FileName::toNative(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

bool tst_CliFiles::exists(const QString& name)
{
    struct stat info { };
    return ::lstat(FileName::toNative(name).constData(), &info) == 0;
}

void tst_CliFiles::writeFirmware(const QString& name)
{
    const QByteArray bytes = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(4) });
    const int fd = ::open(FileName::toNative(name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

void tst_CliFiles::writtenUnderTheBytesGiven_data() { writers(); }

// The file gets the very bytes it was named with, and the name is shown with them as \xNN; a
// file there is replaced only with --yes or --force, a missing folder is said and not made.
void tst_CliFiles::writtenUnderTheBytesGiven()
{
    QFETCH(QStringList, arguments);
    QCOMPARE(cli({ "preset", "save", "Двери" }).exitCode, 0);
    const QString file = odd("out");
    const QString shown = folder->path() + "/\\xff\\xfe-out";

    const CliRun written = cli(QStringList(arguments).replaceInStrings("FILE", file) << "--json");
    QCOMPARE(written.exitCode, 0);
    QVERIFY(!contents(file).isEmpty());
    // In the JSON document the backslash is escaped as JSON escapes it.
    QVERIFY2(
        written.outText().contains(QString(shown).replace("\\", "\\\\")), written.out.constData());
    // Nothing under the name Qt would have made of it.
    QCOMPARE(QDir(folder->path()).entryList({ "*" + QString(QChar::ReplacementCharacter) + "*" }),
        QStringList());

    const int fd = ::open(FileName::toNative(file).constData(), O_WRONLY | O_TRUNC);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "kept", 4), ssize_t(4));
    ::close(fd);
    const CliRun unasked = cli(QStringList(arguments).replaceInStrings("FILE", file) << "--json");
    QCOMPARE(unasked.exitCode, 2);
    QCOMPARE(unasked.error().value("kind").toString(), QStringLiteral("no-terminal"));
    QVERIFY2(unasked.errText().contains(shown), unasked.err.constData());
    QCOMPARE(contents(file), QByteArray("kept"));
    for (const char* answer : { "--yes", "--force" }) {
        QVERIFY(::truncate(FileName::toNative(file).constData(), 0) == 0);
        QCOMPARE(cli(QStringList(arguments).replaceInStrings("FILE", file) << answer).exitCode, 0);
        QVERIFY2(!contents(file).isEmpty(), answer);
    }

    const QString nowhere
        = FileName::fromNative(QFile::encodeName(folder->path()) + '/' + Odd + "folder/out");
    const CliRun refused = cli(QStringList(arguments).replaceInStrings("FILE", nowhere) << "--json"
                                                                                        << "--yes");
    QCOMPARE(refused.exitCode, 4);
    QCOMPARE(refused.error().value("kind").toString(), QStringLiteral("file-unwritable"));
    QVERIFY2(
        refused.errText().contains(folder->path() + "/\\xff\\xfe-folder"), refused.err.constData());
    QVERIFY(
        !exists(FileName::fromNative(QFile::encodeName(folder->path()) + '/' + Odd + "folder")));
}

void tst_CliFiles::readFromTheBytesGiven_data()
{
    // `make` writes FILE (empty: a firmware file is put there); `read` takes it.
    QTest::addColumn<QStringList>("make");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("check") << QStringList() << QStringList { "check", "FILE" };
    QTest::newRow("flash") << QStringList() << QStringList { "flash", "FILE", "--yes" };
    QTest::newRow("restore") << QStringList { "backup", "FILE" }
                             << QStringList { "restore", "FILE", "--yes" };
    QTest::newRow("preset import") << QStringList { "preset", "export", "Двери", "FILE" }
                                   << QStringList { "preset", "import", "FILE", "--replace" };
    QTest::newRow("set --preset") << QStringList { "preset", "export", "Двери", "FILE" }
                                  << QStringList { "set", "--preset", "FILE", "--yes" };
}

// A file whose name is no UTF-8 is the file it names: found, read, and named as \xNN.
void tst_CliFiles::readFromTheBytesGiven()
{
    QFETCH(QStringList, make);
    QFETCH(QStringList, read);
    QCOMPARE(cli({ "preset", "save", "Двери" }).exitCode, 0);
    const QString file = odd("in");
    if (make.isEmpty())
        writeFirmware(file);
    else
        QCOMPARE(cli(make.replaceInStrings("FILE", file)).exitCode, 0);
    QVERIFY(exists(file));

    const CliRun run = cli(read.replaceInStrings("FILE", file));
    QVERIFY2(run.exitCode == 0, run.err.constData());

    // A name that is not there is refused, never shown with U+FFFD for its bytes.
    const CliRun missing = cli(read.replaceInStrings(file, odd("gone")));
    QVERIFY(missing.exitCode != 0);
    QVERIFY2(!missing.errText().contains(QChar::ReplacementCharacter), missing.err.constData());
}

void tst_CliFiles::replacedWhenAnsweredOnTheTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("replaced");
    for (const auto& [row, arguments] : { std::pair { "backup", QStringList { "backup", "FILE" } },
             std::pair { "preset export", QStringList { "preset", "export", "Двери", "FILE" } },
             std::pair { "report --output", QStringList { "report", "--output", "FILE" } } }) {
        QTest::addRow("%s, yes", row) << arguments << QByteArray("y\n") << true;
        QTest::addRow("%s, no", row) << arguments << QByteArray("n\n") << false;
    }
}

// On a terminal the question is asked, the name in it shown as \xNN, and the answer kept.
void tst_CliFiles::replacedWhenAnsweredOnTheTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, answer);
    QFETCH(bool, replaced);
    QCOMPARE(cli({ "preset", "save", "Двери" }).exitCode, 0);
    const QString file = odd("asked");
    const int fd = ::open(FileName::toNative(file).constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "kept", 4), ssize_t(4));
    ::close(fd);

    const CliRun run = CliRun::onTerminal(
        arguments.replaceInStrings("FILE", file), "one", folder->path(), answer);
    QVERIFY2(run.outText().contains("\\xff\\xfe-asked уже есть. Заменить его? [д/Н]"),
        run.out.constData());
    QCOMPARE(run.exitCode, replaced ? 0 : 2);
    QCOMPARE(contents(file) != QByteArray("kept"), replaced);
    if (!replaced)
        QVERIFY2(run.outText().contains("Файл не заменён."), run.out.constData());
}

void tst_CliFiles::presetNameProblemsToldAsThemselves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("hint");
    QTest::newRow("a tab") << "Две\tри"
                           << "табуляции" << false;
    QTest::newRow("too long") << QString(80, 'x') << "длиннее" << false;
    QTest::newRow("taken") << "Двери"
                           << "Двери" << true;
}

// The hint to --replace is given where it helps (a name taken), and a tab is no line break.
void tst_CliFiles::presetNameProblemsToldAsThemselves()
{
    QFETCH(QString, name);
    QFETCH(QString, told);
    QFETCH(bool, hint);
    QCOMPARE(cli({ "preset", "save", "Двери" }).exitCode, 0);
    const CliRun run = cli({ "preset", "save", name });
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.errText().contains(told), run.err.constData());
    QCOMPARE(run.errText().contains("--replace"), hint);
    QVERIFY2(!run.errText().contains("перевода строки"), run.err.constData());
}

void tst_CliFiles::onlyRegularFilesReplaced_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    for (const auto& [row, arguments] : { std::pair { "backup", QStringList { "backup", "FILE" } },
             std::pair { "preset export", QStringList { "preset", "export", "Двери", "FILE" } },
             std::pair { "report --output", QStringList { "report", "--output", "FILE" } } }) {
        QTest::addRow("%s, FIFO", row) << arguments << "fifo"
                                       << "именованный канал (FIFO)";
        QTest::addRow("%s, device", row) << arguments << "device"
                                         << "символьное устройство";
        QTest::addRow("%s, link", row) << arguments << "link"
                                       << "символьная ссылка";
        // `backup FOLDER` writes into the folder: a folder is no output file there.
        if (arguments.first() != "backup")
            QTest::addRow("%s, folder", row) << arguments << "folder"
                                             << "папка";
    }
}

// Neither --yes nor --force (nor root) has a file written over a FIFO, a device, a link or a
// folder: the command refuses, names what is there, and leaves it as it was.
void tst_CliFiles::onlyRegularFilesReplaced()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QCOMPARE(cli({ "preset", "save", "Двери" }).exitCode, 0);
    const QString file = folder->filePath("out");
    const QByteArray native = QFile::encodeName(file);
    const QString target = folder->filePath("target");
    if (kind == "fifo") {
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    } else if (kind == "device") {
        // The device /dev/full is: only root may make one.
        if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP("A character device cannot be made here (root only): not tried.");
    } else if (kind == "link") {
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        QCOMPARE(kept.write("kept"), qint64(4));
        kept.close();
        QVERIFY(::symlink(QFile::encodeName(target).constData(), native.constData()) == 0);
    } else {
        QVERIFY(QDir().mkdir(file));
    }
    struct stat before { };
    QVERIFY(::lstat(native.constData(), &before) == 0);

    for (const char* answer : { "--yes", "--force" }) {
        const CliRun run
            = cli(QStringList(arguments).replaceInStrings("FILE", file) << answer << "--json");
        QCOMPARE(run.exitCode, 4);
        QCOMPARE(run.error().value("kind").toString(), QStringLiteral("not-regular-file"));
        QVERIFY2(run.errText().contains(file + " — " + told), run.err.constData());
        struct stat after { };
        QVERIFY(::lstat(native.constData(), &after) == 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
    }
    if (kind == "link")
        QCOMPARE(contents(target), QByteArray("kept"));
    if (kind == "folder")
        QCOMPARE(QDir(file).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Nothing left behind beside it either.
    QCOMPARE(QDir(folder->path()).entryList({ ".tarsvind-*" }, QDir::AllEntries | QDir::Hidden),
        QStringList());
}

// A file of the data folder is replaced only when it is a regular file: a preset whose name is a
// link (to a preset that reads well) is refused by name, never turned into a file.
void tst_CliFiles::dataFolderLinkNotReplaced()
{
    QCOMPARE(cli({ "preset", "save", "Двери" }).exitCode, 0);
    const QString preset = folder->filePath("data/presets/двери.json");
    const QString elsewhere = folder->filePath("elsewhere.json");
    QVERIFY(QFile::rename(preset, elsewhere));
    QVERIFY(QFile::link(elsewhere, preset));
    const QByteArray kept = contents(elsewhere);

    const CliRun run = cli({ "preset", "save", "Двери", "--replace", "--json" });
    QVERIFY(run.exitCode != 0);
    QCOMPARE(run.error().value("kind").toString(), QStringLiteral("preset-refused"));
    QVERIFY2(run.errText().contains(preset + " — символьная ссылка"), run.err.constData());
    QVERIFY(QFileInfo(preset).isSymLink());
    QCOMPARE(contents(elsewhere), kept);
}

QTEST_GUILESS_MAIN(tst_CliFiles)
#include "tst_clifiles.moc"
