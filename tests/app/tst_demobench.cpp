/*
 * Checks the prepared demo bench as one fixture shared by every test: initTestCase empties the
 * simulated bus and prepares the bench once, which leaves the workspace as the current folder and
 * one module plugged in. The firmware rows read the files by their path relative to that
 * workspace; the module test reads the settings page and outer flash that preparation wrote; each
 * console row changes the bus through the console and then puts one module back with its faults
 * cleared, so that the rows do not depend on their order.
 */
#include "crccalculator.h"
#include "demobench.h"
#include "democonsole.h"
#include "simbus.h"
#include "simmodule.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestDemoBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firmwareFiles_data();
    void firmwareFiles();
    void moduleCarriesDatabaseAndSettings();
    void consoleCommands_data();
    void consoleCommands();

private:
    DemoBench bench;
    QString startDir;
};

void TestDemoBench::initTestCase()
{
    SimBus::instance().unplugAll();
    startDir = QDir::currentPath();
    // After this the workspace must be the current folder, which firmwareFiles checks before it
    // opens any file.
    bench.prepare();
}

void TestDemoBench::cleanupTestCase()
{
    SimBus::instance().unplugAll();
    // The start folder is made current again before the workspace that was current is removed.
    QDir::setCurrent(startDir);
    QDir(bench.workspace()).removeRecursively();
}

void TestDemoBench::firmwareFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("crcValid");
    QTest::addColumn<QByteArray>("devID");

    QTest::newRow("for this module")
        << "tarsvind-1.03.4501.bin" << true << QByteArray("T\x01\x02\x03", 4);
    QTest::newRow("for another device")
        << "other-device-2.00.0100.bin" << true << QByteArray("X\x09\x08\x07", 4);
    // An empty device ID skips the byte comparison, since only the CRC result is of interest for
    // this file.
    QTest::newRow("damaged") << "damaged-bad-crc.bin" << false << QByteArray();
}

void TestDemoBench::firmwareFiles()
{
    QFETCH(QString, file);
    QFETCH(bool, crcValid);
    QFETCH(QByteArray, devID);

    QCOMPARE(QDir::currentPath(), bench.workspace());
    const QString path = "firmware/" + file; // as the file dialog offers it
    CRCCalculator crc;
    QCOMPARE(crc.checkFile(path), crcValid);
    if (!devID.isEmpty()) {
        QFile bin(path);
        QVERIFY(bin.open(QIODevice::ReadOnly));
        QCOMPARE(bin.readAll().mid(5, 4), devID); // after the size and the area code
    }
}

void TestDemoBench::moduleCarriesDatabaseAndSettings()
{
    const auto modules = SimBus::instance().plugged();
    QCOMPARE(modules.size(), 1);
    const QByteArray page = modules.first()->settingsPage();
    QCOMPARE(page.size(), 1024);
    QCOMPARE(quint8(page[0]), quint8(0x01)); // car 0101 in BCD, low digits first
    QCOMPARE(quint8(page[1]), quint8(0x01));
    CRCCalculator crc;
    // The stored CRC is read low byte first: 0x78, 0x56, 0x34, 0x12 give 0x12345678. The top byte
    // goes to quint32 before the shift by 24, since a byte of 0x80 or more shifted that far would
    // not fit a signed int.
    const quint32 stored = quint8(page[1020]) | quint8(page[1021]) << 8 | quint8(page[1022]) << 16
        | quint32(quint8(page[1023])) << 24;
    // The check value covers the page's first 1020 bytes, everything but the four it is stored in.
    QCOMPARE(crc.crc32(page.constData(), 1020), stored);

    const QList<QByteArray> records = DemoBench::carDatabase();
    QVERIFY(records.size() >= 4);
    QVERIFY(records.last().contains("Kia Rio 2015;Kia Rio 2015"));
    // The first database record must lie in outer flash from 0x1840 on, byte for byte over its own
    // length.
    QCOMPARE(
        modules.first()->readOuterFlash(0x1840, quint32(records.first().size())), records.first());
}

void TestDemoBench::consoleCommands_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("modules");
    QTest::addColumn<QString>("lastAnswer");

    QTest::newRow("unplug") << QStringList { "unplug" } << 0 << "module unplugged";
    QTest::newRow("replug") << QStringList { "unplug", "PLUG" } << 1 << "module plugged in";
    QTest::newRow("second module") << QStringList { "second" } << 2 << "second module plugged in";
    QTest::newRow("second removed")
        << QStringList { "second", "unplug-second" } << 1 << "second module unplugged";
    QTest::newRow("fault") << QStringList { "fault crc" } << 1 << "fault 'crc' set";
    QTest::newRow("unknown fault") << QStringList { "fault sparks" } << 1 << "unknown fault";
    QTest::newRow("unknown command") << QStringList { "dance" } << 1 << "commands:";
}

void TestDemoBench::consoleCommands()
{
    QFETCH(QStringList, commands);
    QFETCH(int, modules);
    QFETCH(QString, lastAnswer);

    DemoConsole console(bench);
    QString answer;
    for (const QString& command : commands)
        answer = console.execute(command);
    // Only the start of the last answer is compared, so the command list that follows "commands:"
    // may change; the whole answer is printed when it fails.
    QVERIFY2(answer.startsWith(lastAnswer), qPrintable(answer));
    QCOMPARE(SimBus::instance().plugged().size(), modules);
    // Whatever the row did, the second module is taken out, the first put back and its faults
    // cleared before the next row; the last call expects at least one module on the bus.
    bench.unplugSecondModule();
    bench.plugModule();
    SimBus::instance().plugged().first()->clearFaults();
}

QTEST_MAIN(TestDemoBench)
#include "tst_demobench.moc"
