/*
 * Tests FirmwareLibrary and FirmwareFacts against files that ScenarioBuilder builds inside a new
 * temporary folder for each test. write puts bytes at a path relative to that folder. firmware
 * builds a one-section image with a chosen minor version, revision and device ID. library builds a
 * FirmwareLibrary over data/firmware, where keep stores its copies, and work/firmware, which the
 * tests fill by hand and the library lists. Every call to library() makes a new FirmwareLibrary
 * value over the same two folders, and the tests compare what it reports with what lies on disk.
 */
#include "firmwarefacts.h"
#include "firmwarelibrary.h"
#include "scenariobuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The firmware library: what it keeps of the files it is given, and what it finds again, in
// its own folder and in the working folder's firmware/.
class tst_FirmwareLibrary : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function. Assigning a new QTemporaryDir destroys the previous one,
    // which removes its folder, so no file written by one test is seen by the next.
    void init();

    void factsOfAFile();
    void aFileIsKeptOncePerContent();
    void damagedFilesAreNeverKept_data();
    void damagedFilesAreNeverKept();
    void bothFoldersListedNewestFirst();
    void newerFirmwareForAModule_data();
    void newerFirmwareForAModule();
    void foundAgainByContent();

private:
    QString write(const QString& relative, const QByteArray& bytes);
    static QByteArray firmware(
        quint8 minor, quint32 revision, const QByteArray& devID = "T\x01\x02\x03");
    FirmwareLibrary library() const;

    // Held by pointer so that init can replace it for every test. All paths that write and library
    // build lie under it.
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_FirmwareLibrary::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// Creates any missing parent folders first, so that a path such as work/firmware/x.bin works in a
// fresh folder.
QString tst_FirmwareLibrary::write(const QString& relative, const QByteArray& bytes)
{
    const QString path = dir->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too. The empty path returned then reaches keep or
    // FirmwareFacts::of as a path to a missing file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Starts from a two-record firmware section and sets the device ID, minor version and revision.
// stampVersion is called after these fields are set, so it sees the chosen values. For example,
// firmware(2, 35) is read back as version 1.02.0035 and firmware(3, 4501) as 1.03.4501, and files
// made with the default device ID carry the identifier T-0102-0300.
QByteArray tst_FirmwareLibrary::firmware(quint8 minor, quint32 revision, const QByteArray& devID)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(2);
    section.devID = devID;
    section.revisionMinor = minor;
    section.revision = revision;
    ScenarioBuilder::stampVersion(section);
    return ScenarioBuilder::firmwareFile({ section });
}

FirmwareLibrary tst_FirmwareLibrary::library() const
{
    // Neither folder has to exist beforehand. damagedFilesAreNeverKept relies on data/firmware
    // still being absent after a refused keep.
    return FirmwareLibrary(dir->filePath("data/firmware"), dir->filePath("work/firmware"));
}

void tst_FirmwareLibrary::factsOfAFile()
{
    // The file has a firmware section of 3 records followed by a car-database section of 2
    // records.
    const QString path = write("with-database.bin",
        ScenarioBuilder::firmwareFile(
            { ScenarioBuilder::firmwareSection(3), ScenarioBuilder::carDatabaseSection(2) }));
    const FirmwareFacts facts = FirmwareFacts::of(path);
    QVERIFY(facts.usable());
    QCOMPARE(facts.identifier, QStringLiteral("T-0102-0300"));
    QCOMPARE(facts.version.text(), QStringLiteral("1.02.0035"));
    // Sections are compared in file order. The expected block count of 5 matches the 3 + 2 records
    // of the two sections.
    QCOMPARE(facts.sections.size(), 2);
    QCOMPARE(facts.sections[0].area, quint8(4));
    QCOMPARE(facts.sections[0].records, quint32(3));
    QCOMPARE(facts.sections[1].area, quint8(2));
    QCOMPARE(facts.blocks, quint32(5));
    QVERIFY(facts.carDatabase());
    // A file with only the firmware section parses as usable but reports no car database.
    const FirmwareFacts without = FirmwareFacts::of(write("plain.bin", firmware(2, 35)));
    QVERIFY(without.usable());
    QVERIFY(!without.carDatabase());
    // A path with no file behind it is reported through the problem field as Unreadable.
    QCOMPARE(
        FirmwareFacts::of(dir->filePath("absent.bin")).problem, FirmwareFacts::Problem::Unreadable);
}

void tst_FirmwareLibrary::aFileIsKeptOncePerContent()
{
    // The same bytes go under two different names in two folders. The second keep must recognise
    // the content, not the name.
    const QByteArray image = firmware(2, 35);
    const QString chosen = write("somewhere/chosen.bin", image);
    const QString again = write("elsewhere/renamed.bin", image);

    const FirmwareLibrary::Kept first = library().keep(chosen);
    const FirmwareLibrary::Kept second = library().keep(again);

    QCOMPARE(first.outcome, FirmwareLibrary::Outcome::Stored);
    // The stored name is built from the identifier and the version. The source file's name plays
    // no part.
    QCOMPARE(first.path, dir->filePath("data/firmware/T-0102-0300-1.02.0035.bin"));
    QCOMPARE(second.outcome, FirmwareLibrary::Outcome::AlreadyKept);
    QCOMPARE(second.path, first.path);
    QFile kept(first.path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), image);
    // The stored copy must be readable by neither its group nor others.
    QCOMPARE(kept.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    // Another content that says it is the same version takes a name of its own; the first
    // copy is not replaced.
    QByteArray rebuilt = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(5) });
    // This image differs in content but reports the same identifier and version as the first.
    const FirmwareLibrary::Kept other = library().keep(write("rebuilt.bin", rebuilt));
    QCOMPARE(other.outcome, FirmwareLibrary::Outcome::Stored);
    QVERIFY(other.path != first.path);
    // Only the part before "~" is checked, so whatever distinguishing suffix keep adds is free to
    // change.
    QVERIFY(QFileInfo(other.path).fileName().startsWith("T-0102-0300-1.02.0035~"));
    QCOMPARE(library().files().size(), 2);
    // Two names listed and two files in the store: nothing was overwritten and nothing was stored
    // twice.
    QCOMPARE(QDir(dir->filePath("data/firmware")).entryList(QDir::Files).size(), 2);
}

void tst_FirmwareLibrary::damagedFilesAreNeverKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = firmware(2, 35);
    QByteArray badCrc = good;
    // Flips one bit of byte 60 inside the image, so the stored CRC-32 no longer matches the bytes.
    badCrc[60] = char(badCrc[60] ^ 0x20);
    QTest::newRow("CRC-32 does not hold") << badCrc;
    QTest::newRow("truncated") << good.left(good.size() / 2);
    // Sixty-four bytes with a correct CRC-32 trailer, so only the content check can refuse this
    // file.
    QTest::newRow("not firmware, CRC-32 right")
        << ScenarioBuilder::withCrc32Trailer(QByteArray(64, '\x07'));
    QTest::newRow("empty") << QByteArray();
}

void tst_FirmwareLibrary::damagedFilesAreNeverKept()
{
    QFETCH(QByteArray, bytes);
    // The damaged file is placed in the working folder itself, so the same file is seen both by
    // keep and by the listing.
    const QString path = write("work/firmware/damaged.bin", bytes);

    const FirmwareLibrary::Kept kept = library().keep(path);

    QCOMPARE(kept.outcome, FirmwareLibrary::Outcome::Refused);
    QVERIFY(!kept.message.isEmpty());
    // A refusal must not even create the store folder.
    QVERIFY(!QFileInfo::exists(dir->filePath("data/firmware")));
    // Lying in the working folder, it is not listed either.
    QVERIFY(library().files().isEmpty());
}

void tst_FirmwareLibrary::bothFoldersListedNewestFirst()
{
    // Only this version goes into the store. The others lie in the working folder.
    QVERIFY(library().keep(write("a.bin", firmware(2, 35))).ok());
    write("work/firmware/newer.bin", firmware(3, 4501));
    write("work/firmware/older.bin", firmware(1, 9999));
    // The store's content again under another name: listed once.
    write("work/firmware/copy.bin", firmware(2, 35));
    write("work/firmware/other-device.bin", firmware(9, 1, "X\x09\x08\x07"));
    // A file without the .bin suffix must not appear in the list.
    write("work/firmware/readme.txt", "not a .bin");

    QStringList versions;
    for (const FirmwareFacts& facts : library().files())
        versions << facts.identifier + ' ' + facts.version.text();
    // The expected order puts the other device's file first and then each T-0102-0300 file by
    // falling version. The copy of 1.02.0035 appears once and readme.txt not at all.
    QCOMPARE(versions,
        (QStringList { "X-0908-0700 1.09.0001", "T-0102-0300 1.03.4501", "T-0102-0300 1.02.0035",
            "T-0102-0300 1.01.9999" }));
    QCOMPARE(library().filesFor("T-0102-0300").size(), 3);
    // The duplicated version is listed under its path in the store, not under
    // work/firmware/copy.bin.
    QCOMPARE(library().files()[2].path, dir->filePath("data/firmware/T-0102-0300-1.02.0035.bin"));
}

void tst_FirmwareLibrary::newerFirmwareForAModule_data()
{
    // The library in each row holds 1.02.0020 and 1.02.0035 for T-0102-0300. The offered column is
    // the version newerThan must return.
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("moduleVersion");
    QTest::addColumn<QString>("offered"); // empty: none
    QTest::newRow("older module") << "T-0102-0300"
                                  << "1.02.0034"
                                  << "1.02.0035";
    QTest::newRow("same version") << "T-0102-0300"
                                  << "1.02.0035"
                                  << "";
    QTest::newRow("newer module") << "T-0102-0300"
                                  << "1.03.0000"
                                  << "";
    // The module's revision 9999 exceeds 0035, yet 1.02.0035 is offered, so the minor number
    // decides before the revision does.
    QTest::newRow("revision alone higher") << "T-0102-0300"
                                           << "1.01.9999"
                                           << "1.02.0035";
    QTest::newRow("no firmware") << "T-0102-0300"
                                 << "0.00.0000"
                                 << "1.02.0035";
    // Even a very old module version gets nothing when no file carries its identifier.
    QTest::newRow("another device") << "S-1234-5600"
                                    << "0.00.0001"
                                    << "";
}

void tst_FirmwareLibrary::newerFirmwareForAModule()
{
    QFETCH(QString, identifier);
    QFETCH(QString, moduleVersion);
    QFETCH(QString, offered);
    write("work/firmware/old.bin", firmware(2, 20));
    // Two candidates are newer than 1.02.0034. The "older module" row expects 1.02.0035, so the
    // newest one is offered, not merely any newer one.
    write("work/firmware/new.bin", firmware(2, 35));

    // Dereferences fromText without a check, so every moduleVersion in the table must parse.
    const std::optional<FirmwareFacts> newer
        = library().newerThan(identifier, *FirmwareVersion::fromText(moduleVersion));

    QCOMPARE(newer ? newer->version.text() : QString(), offered);
}

void tst_FirmwareLibrary::foundAgainByContent()
{
    const FirmwareLibrary::Kept kept = library().keep(write("x.bin", firmware(2, 35)));
    QVERIFY(kept.ok());
    // Facts are read from the stored copy, so sha256 and crc are those of the file in the store.
    const FirmwareFacts facts = FirmwareFacts::of(kept.path);
    // Whatever the file was called when it was written.
    QVERIFY(QFile::remove(dir->filePath("x.bin")));

    QCOMPARE(library().withContent(facts.sha256)->path, kept.path);
    // A CRC alone is not enough: the same CRC under another identifier finds nothing, as the last
    // check shows.
    QCOMPARE(library().withCrc(facts.crc, "T-0102-0300")->path, kept.path);
    QVERIFY(!library().withContent(QByteArray(64, '0')));
    QVERIFY(!library().withCrc(facts.crc, "S-1234-5600"));
}

// Builds main with a QCoreApplication and no GUI, then runs every private slot in order.
QTEST_GUILESS_MAIN(tst_FirmwareLibrary)
#include "tst_firmwarelibrary.moc"
