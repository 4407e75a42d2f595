/*
 * Points the runtime folder at a private temporary one for the whole run, then checks that a
 * started beacon answers every call from a second start and that a call with no beacon listening
 * fails. The tests run in their declared order and share that socket path; the second test removes
 * whatever the first one left there.
 */
#include "instancebeacon.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A second start reaches the first copy through its beacon, and nobody else's.
class tst_InstanceBeacon : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondStartCallsTheFirst();
    void nobodyListening();

private:
    QTemporaryDir runtime;
};

void tst_InstanceBeacon::initTestCase()
{
    QVERIFY(runtime.isValid());
    // Owner-only rights, as a user's runtime folder has them.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The socket path must follow the variable, so that no test touches the user's own runtime
    // folder.
    QVERIFY(InstanceBeacon::socketPath().startsWith(runtime.path()));
}

void tst_InstanceBeacon::secondStartCallsTheFirst()
{
    // A socket left by a copy that died does not keep the next one from listening.
    QFile stale(InstanceBeacon::socketPath());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceBeacon first;
    QVERIFY(first.listen());
    // The socket must give no read or write rights to group or others.
    QCOMPARE(QFileInfo(InstanceBeacon::socketPath()).permissions()
            & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup
                | QFileDevice::WriteGroup),
        QFileDevice::Permissions());
    QSignalSpy called(&first, &InstanceBeacon::s_called);

    QVERIFY(InstanceBeacon::callFirst());
    QVERIFY(called.wait(3000));
    // A second call proves that the beacon goes on accepting after the first one.
    QVERIFY(InstanceBeacon::callFirst());
    QVERIFY(called.wait(3000));
    QCOMPARE(called.count(), 2);
}

void tst_InstanceBeacon::nobodyListening()
{
    QFile::remove(InstanceBeacon::socketPath());
    // With a wait of 200 ms and no socket file, the call must fail.
    QVERIFY(!InstanceBeacon::callFirst(200));
}

QTEST_GUILESS_MAIN(tst_InstanceBeacon)
#include "tst_instancebeacon.moc"
