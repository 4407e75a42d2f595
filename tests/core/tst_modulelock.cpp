#include "modulelock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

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
    void plantedFifoIsRefusedAtOnce();
    void deviceNodeIsTheLock();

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

// Another user plants a FIFO at the shared path. Where the system refuses to open it for
// writing (fs.protected_fifos, as Debian sets it, in a sticky folder), an open for reading would
// wait for a writer for ever, and every button of the programmer with it.
void tst_ModuleLock::plantedFifoIsRefusedAtOnce()
{
    const QString shared = dir->filePath("shared");
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString path = shared + "/module.lock";
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0666) == 0);
    if (::geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);

    // On a thread of its own: a lock that blocks must fail the test, not hang it.
    auto outcome = std::make_shared<std::atomic<int>>(-1);
    auto error = std::make_shared<QString>();
    std::thread([outcome, error, path] {
        ModuleLock lock(path);
        const bool acquired = lock.acquire(0);
        *error = lock.errorString();
        *outcome = acquired ? 1 : (lock.busy() ? 2 : 0);
    }).detach();
    QVERIFY2(QTest::qWaitFor([&] { return *outcome >= 0; }, 50000), "the lock's open blocked");
    QCOMPARE(int(*outcome), 0);
    QVERIFY2(error->contains("not a regular file"), qPrintable(*error));
}

// A module with a device node of its own is locked through that node: nobody but whoever may use
// the module can open it, so nobody else can plant, jam or take the lock. Two processes holding
// the node exclude each other as they do on the file.
void tst_ModuleLock::deviceNodeIsTheLock()
{
    QCOMPARE(ModuleLock::pathFor("/dev/null"), QStringLiteral("/dev/null"));
    // A module without a node has a file of its own beside the default one: two modules are two
    // locks, even within one process.
    QCOMPARE(ModuleLock::pathFor("sim:1"), ModuleLock::defaultPath() + ".sim%3A1");
    QCOMPARE(ModuleLock::pathFor(QFile::encodeName(lockPath())),
        ModuleLock::defaultPath() + '.' + QFile::encodeName(lockPath()).toPercentEncoding());
    QCOMPARE(ModuleLock::pathFor(QByteArray()), ModuleLock::defaultPath());
    ModuleLock one(dir->filePath("module.lock.sim%3A1"));
    ModuleLock two(dir->filePath("module.lock.sim%3A2"));
    QVERIFY(one.acquire(0));
    QVERIFY(two.acquire(0));

    ModuleLock first(QStringLiteral("/dev/null"));
    QVERIFY2(first.acquire(0), qPrintable(first.errorString()));
    ModuleLock second(QStringLiteral("/dev/null"));
    QVERIFY(!second.acquire(0));
    QVERIFY(second.busy());
    QProcess other;
    other.start("flock", { "-n", "/dev/null", "true" });
    if (!other.waitForFinished(3000))
        QSKIP("flock(1) is not available");
    QCOMPARE(other.exitCode(), 1);
    first.release();
    QVERIFY(second.acquire(0));
}

QTEST_GUILESS_MAIN(tst_ModuleLock)
#include "tst_modulelock.moc"
