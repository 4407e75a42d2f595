/*
 * Plants a file, link, pipe or held lock at the lock path in a fresh scratch folder, then runs the
 * guard with an owner-only private folder as fallback and checks its outcome, the path it holds
 * and that planted files keep their contents and kind. Each row gets new folders from init; a held
 * lock that stands for another copy lives in otherCopy until the next init. The other tests check
 * that a missing temporary folder is reported and that both lock files are let go with the guard.
 */
#include "singleinstanceguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What is placed at the fixed lock path, or at the fallback, before the guard runs.
enum class Plant {
    Nothing,
    OwnStaleFile, // a file with content left behind by an earlier run
    HeldByAnotherCopy,
    SymlinkToOwnFile,
    DanglingSymlink,
    Fifo,
    OtherUsersFile,
    HardLinkedOwnFile,
    SymlinkWhileFallbackHeld,
    FallbackHeldPathFree,
};

// The contents a planted file must still have when the row marks its target untouched.
const QByteArray precious = "precious contents";

// A failed check here returns only from this helper, but it still fails the test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives "<missing>", so a comparison with the contents fails with a
    // readable message.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Declared so that both enums can be QTest data columns.
Q_DECLARE_METATYPE(Plant)
Q_DECLARE_METATYPE(SingleInstanceGuard::Outcome)

class TestSingleInstanceGuard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void outcomes_data();
    void outcomes();
    void missingTemporaryDirectoryCannotOpen();
    void lockIsReleasedWithTheGuard();

private:
    void plant(Plant what);

    // A new scratch folder per row, deleted with the old pointer, so that nothing planted outlives
    // its row.
    std::unique_ptr<QTemporaryDir> scratch;
    QString tempDir, privateDir, lockPath, targetPath, fallbackPath;
    // Holds a lock as another running copy would, until init resets it for the next row.
    std::unique_ptr<LockFile> otherCopy;
};

void TestSingleInstanceGuard::init()
{
    scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch->isValid());
    tempDir = scratch->filePath("tmp");
    privateDir = scratch->filePath("run");
    QVERIFY(QDir().mkpath(tempDir));
    QVERIFY(QDir().mkdir(privateDir));
    QVERIFY(QFile::setPermissions(
        privateDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The fixed path and the fallback have the same file name in different folders.
    lockPath = tempDir + "/ZODeze_lock.tmp";
    fallbackPath = privateDir + "/ZODeze_lock.tmp";
    targetPath = scratch->filePath("target.txt");
    otherCopy.reset();
}

void TestSingleInstanceGuard::plant(Plant what)
{
    switch (what) {
    case Plant::Nothing:
        break;
    case Plant::OwnStaleFile:
        writeFile(lockPath, precious);
        break;
    case Plant::HeldByAnotherCopy:
        otherCopy = std::make_unique<LockFile>(lockPath);
        QCOMPARE(otherCopy->acquire(), LockFile::State::Held);
        break;
    case Plant::SymlinkToOwnFile:
        writeFile(targetPath, precious);
        QVERIFY(QFile::link(targetPath, lockPath));
        break;
    case Plant::DanglingSymlink:
        QVERIFY(QFile::link(targetPath, lockPath));
        break;
    case Plant::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
        break;
    case Plant::OtherUsersFile:
        // Only root can give a file to another owner, so the row is skipped otherwise.
        if (geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        writeFile(lockPath, precious);
        QCOMPARE(::chown(QFile::encodeName(lockPath).constData(), 65534, 65534), 0);
        break;
    case Plant::HardLinkedOwnFile:
        writeFile(targetPath, precious);
        // Lock path and target become the same file; the row expects the guard to keep the fixed
        // path and leave the shared contents as they were.
        QCOMPARE(::link(QFile::encodeName(targetPath).constData(),
                     QFile::encodeName(lockPath).constData()),
            0);
        break;
    case Plant::FallbackHeldPathFree:
        // A copy that started while the fixed path was another user's, whose file has gone since.
        otherCopy = std::make_unique<LockFile>(fallbackPath);
        QCOMPARE(otherCopy->acquire(), LockFile::State::Held);
        break;
    case Plant::SymlinkWhileFallbackHeld:
        writeFile(targetPath, precious);
        QVERIFY(QFile::link(targetPath, lockPath));
        otherCopy = std::make_unique<LockFile>(fallbackPath);
        QCOMPARE(otherCopy->acquire(), LockFile::State::Held);
        break;
    }
}

void TestSingleInstanceGuard::outcomes_data()
{
    using O = SingleInstanceGuard::Outcome;
    QTest::addColumn<Plant>("planted");
    QTest::addColumn<O>("outcome");
    QTest::addColumn<bool>("usesFallback");
    QTest::addColumn<bool>("targetUntouched"); // the planted file keeps its contents

    QTest::newRow("first start") << Plant::Nothing << O::Acquired << false << false;
    // A stale file with contents is taken over, and the size check below expects it emptied.
    QTest::newRow("after a crash") << Plant::OwnStaleFile << O::Acquired << false << false;
    QTest::newRow("second copy") << Plant::HeldByAnotherCopy << O::AlreadyRunning << false << false;
    QTest::newRow("symlink") << Plant::SymlinkToOwnFile << O::Acquired << true << true;
    // The fallback is used, and the test checks that the link's target was not created through it.
    QTest::newRow("dangling symlink") << Plant::DanglingSymlink << O::Acquired << true << false;
    QTest::newRow("fifo") << Plant::Fifo << O::Acquired << true << false;
    QTest::newRow("another user's file") << Plant::OtherUsersFile << O::Acquired << true << false;
    QTest::newRow("hard link") << Plant::HardLinkedOwnFile << O::Acquired << false << true;
    // The symlink sends the guard to the fallback, where the held lock makes it report another
    // copy running.
    QTest::newRow("symlink, own copy in fallback")
        << Plant::SymlinkWhileFallbackHeld << O::AlreadyRunning << true << true;
    // Even with the fixed path free, the fallback held by another copy still means another copy is
    // running.
    QTest::newRow("own copy in fallback, path free again")
        << Plant::FallbackHeldPathFree << O::AlreadyRunning << false << false;
}

void TestSingleInstanceGuard::outcomes()
{
    QFETCH(Plant, planted);
    QFETCH(SingleInstanceGuard::Outcome, outcome);
    QFETCH(bool, usesFallback);
    QFETCH(bool, targetUntouched);

    plant(planted);
    const QFileInfo before(lockPath);
    SingleInstanceGuard guard(lockPath, privateDir);
    QCOMPARE(guard.acquire(), outcome);

    // Only an acquired guard names a held path; any other outcome leaves it empty.
    if (outcome == SingleInstanceGuard::Outcome::Acquired)
        QCOMPARE(guard.heldPath(), usesFallback ? fallbackPath : lockPath);
    else
        QVERIFY(guard.heldPath().isEmpty());
    if (targetUntouched)
        QCOMPARE(readFile(targetPath), precious);
    if (planted == Plant::DanglingSymlink)
        QVERIFY(!QFileInfo::exists(targetPath));
    // When the fallback is used, the planted thing at the fixed path keeps its kind and owner, and
    // another user's file keeps its contents.
    if (usesFallback) {
        QFileInfo after(lockPath);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.ownerId(), before.ownerId());
        if (planted == Plant::OtherUsersFile)
            QCOMPARE(readFile(lockPath), precious);
    } else if (outcome == SingleInstanceGuard::Outcome::Acquired && !targetUntouched) {
        // A fixed path taken with nothing to protect there must be left empty, so a stale file's
        // contents are cleared.
        QCOMPARE(QFileInfo(lockPath).size(), 0);
    }
}

void TestSingleInstanceGuard::missingTemporaryDirectoryCannotOpen()
{
    // The lock's folder does not exist: the guard must report CannotOpen rather than move to the
    // fallback.
    SingleInstanceGuard guard(scratch->filePath("gone/ZODeze_lock.tmp"), privateDir);
    QCOMPARE(guard.acquire(), SingleInstanceGuard::Outcome::CannotOpen);
    QVERIFY(guard.heldPath().isEmpty());
}

void TestSingleInstanceGuard::lockIsReleasedWithTheGuard()
{
    {
        SingleInstanceGuard first(lockPath, privateDir);
        QCOMPARE(first.acquire(), SingleInstanceGuard::Outcome::Acquired);
    }
    // The lock file stays on disk after its guard is gone, and the next guard acquires it all the
    // same.
    QVERIFY(QFileInfo::exists(lockPath));
    SingleInstanceGuard second(lockPath, privateDir);
    QCOMPARE(second.acquire(), SingleInstanceGuard::Outcome::Acquired);
    // Both files are let go: a copy on the fallback alone could start now.
    second = SingleInstanceGuard(lockPath, privateDir);
    LockFile fallback(fallbackPath);
    QCOMPARE(fallback.acquire(), LockFile::State::Held);
}

QTEST_MAIN(TestSingleInstanceGuard)
#include "tst_singleinstanceguard.moc"
