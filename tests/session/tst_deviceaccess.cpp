/*
 * Checks DeviceAccess::denied on real files in a temporary folder, and checks the open-failure box
 * the controller shows for a module on the simulated bus. node makes an empty file with the given
 * permissions. denied maps each data row to one kind of path, and openFailureBox plugs a module
 * whose open fails and compares the whole event log. Rows that need a refused node are skipped
 * under root.
 */
#include "bridgestandin.h"
#include "deviceaccess.h"
#include "sessiontexts.h"
#include "simbus.h"
#include "simmodule.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// A module whose node this user may not open gets the open-failure box with one more line
// naming the missing device-access rule. Root opens every node, so the denied cases are checked
// when the test runs as an ordinary user (CTest runs it once more that way).
class tst_DeviceAccess : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void denied_data();
    void denied();
    void openFailureBox_data();
    void openFailureBox();

private:
    QString node(QFile::Permissions permissions);
    QTemporaryDir dir;
};

static const QString openFailure
    = QStringLiteral("message 2 Ошибка! | Опрос устройства :\nошибка открытия сессии");

QString tst_DeviceAccess::node(QFile::Permissions permissions)
{
    // The counter is static so that names stay unique across rows and test functions sharing the
    // one folder. An empty path comes back if the file cannot be made.
    static int counter = 0;
    const QString path = dir.filePath(QStringLiteral("hidraw%1").arg(counter++));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.close();
    file.setPermissions(permissions);
    return path;
}

// Runs after each row so that no module from one case is still on the bus for the next.
void tst_DeviceAccess::cleanup() { SimBus::instance().unplugAll(); }

void tst_DeviceAccess::denied_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("denied");
    QTest::newRow("node the user may read and write") << 0 << false;
    QTest::newRow("node without permissions") << 1 << true;
    // A missing file, a non-file path and an empty path all count as not denied. Only a node that
    // exists and refuses the user does.
    QTest::newRow("node that is gone") << 2 << false;
    QTest::newRow("not a file path") << 3 << false;
    QTest::newRow("no path") << 4 << false;
}

void tst_DeviceAccess::denied()
{
    QFETCH(int, kind);
    QFETCH(bool, denied);
    if (denied && geteuid() == 0)
        QSKIP("root may open every node");
    const QList<QByteArray> paths = {
        QFile::encodeName(node(QFile::ReadOwner | QFile::WriteOwner)),
        QFile::encodeName(node({})),
        QFile::encodeName(dir.filePath(QStringLiteral("gone"))),
        "sim:1",
        {},
    };
    // kind picks one entry of paths, and both files are made for every row.
    QCOMPARE(DeviceAccess::denied(paths[kind]), denied);
}

void tst_DeviceAccess::openFailureBox_data()
{
    QTest::addColumn<bool>("accessible");
    QTest::newRow("node refuses the user: hint added") << false;
    QTest::newRow("node open to the user: the box as it was") << true;
}

void tst_DeviceAccess::openFailureBox()
{
    QFETCH(bool, accessible);
    if (!accessible && geteuid() == 0)
        QSKIP("root may open every node");
    BridgeStandIn bridge;
    auto module = std::make_shared<SimModule>();
    module->devicePath = QFile::encodeName(
        node(accessible ? QFile::ReadOwner | QFile::WriteOwner : QFile::Permissions {}));
    // Opening fails whatever the file's permissions, so the permissions alone decide whether the
    // hint is added.
    module->setOpenDenied(true);
    SimBus::instance().plug(module);

    QVERIFY(bridge.waitFor("disconnect"));
    const QString expected
        = accessible ? openFailure : openFailure + QLatin1Char('\n') + SessionTexts::accessHint();
    QCOMPARE(bridge.events, (QStringList { "connect", expected, "disconnect" }));
}

QTEST_MAIN(tst_DeviceAccess)
#include "tst_deviceaccess.moc"
