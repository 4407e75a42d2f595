/*
 * Tests ModuleCounter, which is built from a snapshot callback and an enumeration callback, and
 * HidrawDirectory::snapshot, which lists a directory as "name inode" lines. The table test calls
 * count() once per poll, with scripted snapshots and scripted enumerations, each given as a count
 * and a flag. It checks both the counts returned and how many times the counter enumerated. The
 * directory tests run snapshot on real temporary folders and compare against the inodes that stat
 * reports.
 */
#include "hidrawdirectory.h"
#include "modulecounter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestModuleCounter : public QObject {
    Q_OBJECT

private slots:
    void countsOnlyWhenTheBusChanged_data();
    void countsOnlyWhenTheBusChanged();
    void listsTheDirectory();
    void missingAndUnreadableDirectories();
};

// Registers the type with Qt's meta-type system, which QTest needs for QList<Enumeration> to serve
// as a data column.
Q_DECLARE_METATYPE(ModuleCounter::Enumeration)

// One poll after another: the snapshot each poll sees ("-" for none), what each enumeration
// finds, in order, the count each poll gives and how many enumerations ran.
void TestModuleCounter::countsOnlyWhenTheBusChanged_data()
{
    using E = ModuleCounter::Enumeration;
    QTest::addColumn<QStringList>("snapshots");
    QTest::addColumn<QList<E>>("enumerations");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("enumerated");

    QTest::newRow("no snapshot: every poll enumerates")
        << QStringList { "-", "-", "-" } << QList<E> { { 1, true }, { 0, true }, { 1, true } }
        << QList<int> { 1, 0, 1 } << 3;
    QTest::newRow("same devices: counted once")
        << QStringList { "hidraw0 11\n", "hidraw0 11\n", "hidraw0 11\n" }
        << QList<E> { { 1, true } } << QList<int> { 1, 1, 1 } << 1;
    QTest::newRow("a device comes and goes")
        << QStringList { "hidraw0 11\n", "hidraw0 11\nhidraw1 12\n", "hidraw0 11\nhidraw1 12\n",
               "hidraw0 11\n" }
        << QList<E> { { 0, true }, { 1, true }, { 0, true } } << QList<int> { 0, 1, 1, 0 } << 3;
    // The same name with another inode counts as a different device, so a second enumeration runs.
    QTest::newRow("name reused by another device")
        << QStringList { "hidraw0 11\n", "hidraw0 17\n" } << QList<E> { { 1, true }, { 0, true } }
        << QList<int> { 1, 0 } << 2;
    QTest::newRow("no HID device at all")
        << QStringList { "", "", "" } << QList<E> { { 0, false } } << QList<int> { 0, 0, 0 } << 1;
    // As long as the flag is false the result is not reused while devices are listed, so every
    // poll enumerates until it is true.
    QTest::newRow("devices listed but none enumerated: not trusted")
        << QStringList { "hidraw0 11\n", "hidraw0 11\n", "hidraw0 11\n" }
        << QList<E> { { 0, false }, { 0, false }, { 1, true } } << QList<int> { 0, 0, 1 } << 3;
    // After a poll without a snapshot, the next equal snapshot still enumerates once more. Only
    // the fourth poll reuses the count.
    QTest::newRow("snapshot lost for a poll")
        << QStringList { "hidraw0 11\n", "-", "hidraw0 11\n", "hidraw0 11\n" }
        << QList<E> { { 1, true }, { 1, true }, { 1, true } } << QList<int> { 1, 1, 1, 1 } << 3;
}

void TestModuleCounter::countsOnlyWhenTheBusChanged()
{
    QFETCH(QStringList, snapshots);
    QFETCH(QList<ModuleCounter::Enumeration>, enumerations);
    QFETCH(QList<int>, counts);
    QFETCH(int, enumerated);

    // poll is the loop counter below, and the snapshot callback reads it by reference, so each
    // call sees the current poll's snapshot.
    int poll = 0;
    int calls = 0;
    ModuleCounter counter(
        [&]() -> std::optional<std::string> {
            const QString snapshot = snapshots.at(poll);
            if (snapshot == QLatin1String("-"))
                return std::nullopt;
            return snapshot.toStdString();
        },
        [&] {
            if (calls >= enumerations.size())
                qFatal("enumerated more often than the case allows");
            return enumerations.at(calls++);
        });
    QList<int> seen;
    for (poll = 0; poll < snapshots.size(); ++poll)
        seen.append(counter.count());
    QCOMPARE(seen, counts);
    QCOMPARE(calls, enumerated);
}

void TestModuleCounter::listsTheDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path());
    // An empty directory is listed as an empty string, not as no snapshot.
    QCOMPARE(HidrawDirectory::snapshot(path.constData()), std::optional<std::string>(""));

    auto touch = [&](const char* name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    auto inode = [&](const char* name) {
        struct stat info { };
        stat(QFile::encodeName(dir.filePath(QString::fromLatin1(name))).constData(), &info);
        return std::to_string(info.st_ino);
    };
    touch("hidraw1");
    // The files are created in reverse order, and the expected listing is sorted by name.
    touch("hidraw0");
    const std::string both = "hidraw0 " + inode("hidraw0") + "\nhidraw1 " + inode("hidraw1") + "\n";
    QCOMPARE(HidrawDirectory::snapshot(path.constData()), std::optional<std::string>(both));

    QVERIFY(QFile::remove(dir.filePath("hidraw1")));
    const std::string one = "hidraw0 " + inode("hidraw0") + "\n";
    // After removal only the remaining entry is listed, with its inode unchanged.
    QCOMPARE(HidrawDirectory::snapshot(path.constData()), std::optional<std::string>(one));
}

void TestModuleCounter::missingAndUnreadableDirectories()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No hidraw class yet: no HID device has been registered, which is a listing of nothing.
    const QByteArray missing = QFile::encodeName(dir.filePath("absent"));
    QCOMPARE(HidrawDirectory::snapshot(missing.constData()), std::optional<std::string>(""));
    // Anything else that cannot be listed gives no snapshot, and the poll enumerates.
    QFile file(dir.filePath("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray notDirectory = QFile::encodeName(file.fileName());
    // A path that exists but is not a directory gives no snapshot at all.
    QVERIFY(!HidrawDirectory::snapshot(notDirectory.constData()));
}

QTEST_GUILESS_MAIN(TestModuleCounter)
#include "tst_modulecounter.moc"
