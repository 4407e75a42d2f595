#include "modulelock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

// The lock two programs take before they talk to the module.
class tst_ModuleLock : public QObject {
    Q_OBJECT
private slots:
    void init();

    void secondHolderWaitsThenGivesUp();
    void secondHolderGetsItOnceReleased();
    void releasedWhenDestroyed();
    void heldByAnotherProcess();
    void openableByEveryone();
    void refusesASymlink();
    void missingFolderIsAnErrorNotBusy();
    void environmentChoosesThePath();

private:
    QString lockPath() const { return dir->filePath("module.lock"); }
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_ModuleLock::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void tst_ModuleLock::secondHolderWaitsThenGivesUp()
{
    ModuleLock first(lockPath());
    QVERIFY2(first.acquire(0), qPrintable(first.errorString()));
    ModuleLock second(lockPath());
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!second.acquire(300));
    QVERIFY(waited.elapsed() >= 300);
    QVERIFY(second.busy());
    QVERIFY(!second.isHeld());
}

void tst_ModuleLock::secondHolderGetsItOnceReleased()
{
    ModuleLock first(lockPath());
    QVERIFY(first.acquire(0));
    ModuleLock second(lockPath());
    first.release();
    QVERIFY(second.acquire(0));
    QVERIFY(!first.acquire(0));
    QVERIFY(first.busy());
}

void tst_ModuleLock::releasedWhenDestroyed()
{
    {
        ModuleLock first(lockPath());
        QVERIFY(first.acquire(0));
    }
    ModuleLock second(lockPath());
    QVERIFY(second.acquire(0));
}

// flock(1) from util-linux stands for the other program.
void tst_ModuleLock::heldByAnotherProcess()
{
    QProcess holder;
    // -o: the lock stays with flock itself, not with the command it waits for.
    holder.start("flock", { "-o", lockPath(), "sleep", "30" });
    if (!holder.waitForStarted(3000))
        QSKIP("flock(1) is not available");
    ModuleLock lock(lockPath());
    // Until flock(1) has taken it, the lock is ours for a moment: given back at once.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!lock.acquire(0))
                return lock.busy();
            lock.release();
            return false;
        },
        3000));
    holder.kill();
    holder.waitForFinished(3000);
    QVERIFY(lock.acquire(1000));
}

// Another user (the command line under sudo, the programmer at the seat) must be able to open
// the file the first one made, whatever its umask.
void tst_ModuleLock::openableByEveryone()
{
    const mode_t old = ::umask(077);
    ModuleLock lock(lockPath());
    const bool acquired = lock.acquire(0);
    ::umask(old);
    QVERIFY(acquired);
    QCOMPARE(QFile(lockPath()).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
}

void tst_ModuleLock::refusesASymlink()
{
    const QString target = dir->filePath("victim");
    QFile victim(target);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.close();
    QVERIFY(QFile::link(target, lockPath()));
    ModuleLock lock(lockPath());
    QVERIFY(!lock.acquire(0));
    QVERIFY(!lock.busy());
    QVERIFY(!lock.errorString().isEmpty());
}

void tst_ModuleLock::missingFolderIsAnErrorNotBusy()
{
    ModuleLock lock(dir->filePath("absent/module.lock"));
    QVERIFY(!lock.acquire(100));
    QVERIFY(!lock.busy());
    QVERIFY(lock.errorString().contains("absent"));
}

void tst_ModuleLock::environmentChoosesThePath()
{
    const QByteArray saved = qgetenv("TARSVIND_LOCK_FILE");
    qputenv("TARSVIND_LOCK_FILE", QFile::encodeName(lockPath()));
    QCOMPARE(ModuleLock::defaultPath(), lockPath());
    qunsetenv("TARSVIND_LOCK_FILE");
    QVERIFY(ModuleLock::defaultPath().endsWith("/tarsvind-can-module.lock"));
    if (!saved.isEmpty())
        qputenv("TARSVIND_LOCK_FILE", saved);
}

QTEST_GUILESS_MAIN(tst_ModuleLock)
#include "tst_modulelock.moc"
