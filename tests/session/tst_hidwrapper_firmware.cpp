#include "bridgestandin.h"
#include "firmwaretexts.h"
#include "hidwrapper.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "sessiontexts.h"
#include "simbus.h"
#include "simmodule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Firmware through the controller: choosing a file, its CRC-32 and identifier checks, the write
// with its progress, and the information read again afterwards.
class tst_HidWrapperFirmware : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledDialog();
    void badCrcAskedAgain_data();
    void badCrcAskedAgain();
    void fileForAnotherDevice();
    void fullWrite();
    void onlyWriteProgressIsShown();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    bool chooseFile();

    QTemporaryDir dir;
    QString goodFile;
    QString badCrcFile;
    QString otherDeviceFile;
    QByteArray goodImage;
    std::unique_ptr<BridgeStandIn> bridge;
    std::shared_ptr<SimModule> module;
};

static const QString badCrcBox
    = QStringLiteral("message 3 CRC32 файла некорректна! | Попробуйте выбрать другой файл");

QString tst_HidWrapperFirmware::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

void tst_HidWrapperFirmware::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("firmware"));
    // Three blocks for the simulated module's own identifier, T-0102-0300.
    goodImage = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(3) });
    goodFile = writeFile("firmware/good.bin", goodImage);
    QByteArray damaged = goodImage;
    damaged[100] = char(damaged[100] ^ 0x40);
    badCrcFile = writeFile("firmware/damaged.bin", damaged);
    SimFirmwareSection other = ScenarioBuilder::firmwareSection(1);
    other.devID = QByteArray("S\x12\x34\x56", 4);
    otherDeviceFile = writeFile("firmware/other.bin", ScenarioBuilder::firmwareFile({ other }));
    QVERIFY(!goodFile.isEmpty() && !badCrcFile.isEmpty() && !otherDeviceFile.isEmpty());
}

void tst_HidWrapperFirmware::init()
{
    SimBus::instance().unplugAll();
    bridge = std::make_unique<BridgeStandIn>();
    module = SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    module->clearLog();
    bridge->events.clear();
}

void tst_HidWrapperFirmware::cleanup()
{
    if (bridge)
        QCOMPARE(bridge->requestsFromGuiThread.load(), 0);
    bridge.reset();
    SimBus::instance().unplugAll();
    module.reset();
}

bool tst_HidWrapperFirmware::chooseFile()
{
    bridge->click(1);
    return QTest::qWaitFor(
               [&] { return bridge->count("ldFirmware") + bridge->count("firmware") > 0; }, 5000)
        && bridge->waitIdle();
}

void tst_HidWrapperFirmware::cancelledDialog()
{
    QVERIFY(chooseFile());
    QCOMPARE(bridge->events, (QStringList { "fileDialog", "firmware" }));
    QVERIFY(module->requests().isEmpty());
}

void tst_HidWrapperFirmware::badCrcAskedAgain_data()
{
    QTest::addColumn<QList<qint32>>("answers");
    QTest::addColumn<bool>("secondFileGood");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("OK, then cancel")
        << QList<qint32> { BridgeStandIn::AnswerOk, BridgeStandIn::AnswerCancel } << false
        << QStringList { "fileDialog", badCrcBox, "fileDialog", badCrcBox, "firmware" };
    QTest::newRow("OK, then a good file")
        << QList<qint32> { BridgeStandIn::AnswerOk } << true
        << QStringList { "fileDialog", badCrcBox, "fileDialog", "<name>",
               "writeQml fileVersionText text 1.02.0035", "ldFirmware" };
    QTest::newRow("cancel at once") << QList<qint32> { BridgeStandIn::AnswerCancel } << false
                                    << QStringList { "fileDialog", badCrcBox, "firmware" };
}

void tst_HidWrapperFirmware::badCrcAskedAgain()
{
    QFETCH(QList<qint32>, answers);
    QFETCH(bool, secondFileGood);
    QFETCH(QStringList, events);
    bridge->messageAnswers = answers;
    bridge->fileChoices = { badCrcFile, secondFileGood ? goodFile : badCrcFile };
    const int shown = int(events.indexOf("<name>"));
    if (shown >= 0)
        events[shown] = "writeQml fileNameText text " + QString(goodFile).replace("/", " / ");

    QVERIFY(chooseFile());

    QCOMPARE(bridge->events, events);
    QVERIFY(module->requests().isEmpty()); // the file is checked before anything is sent
}

void tst_HidWrapperFirmware::fileForAnotherDevice()
{
    bridge->fileChoices = { otherDeviceFile };

    QVERIFY(chooseFile());

    QCOMPARE(bridge->events,
        (QStringList { "fileDialog",
            "writeQml fileNameText text " + QString(otherDeviceFile).replace("/", " / "),
            "writeQml fileVersionText text 1.02.0035",
            QStringLiteral("message 1 Данный файл прошивки предназначен для другого устройства | "
                           "Попробуйте выбрать другой файл"),
            "connect", "firmware", "writeQml fileNameText text  ",
            "writeQml fileVersionText text 0.00.0000" }));

    // Never offered for writing; a write request anyway reaches nothing.
    bridge->events.clear();
    bridge->click(3);
    QVERIFY(bridge->waitFor("firmware"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->events, QStringList { "firmware" });
    QVERIFY(module->requests().isEmpty());
    QCOMPARE(module->eraseCount(), 0);
}

void tst_HidWrapperFirmware::fullWrite()
{
    bridge->fileChoices = { goodFile };
    QVERIFY(chooseFile());
    QCOMPARE(bridge->events.last(), QStringLiteral("ldFirmware"));
    QVERIFY(goodFile.contains('/'));
    QVERIFY(
        bridge->events.contains("writeQml fileNameText text " + goodFile.split('/').join(" / ")));
    bridge->events.clear();

    bridge->click(3);

    // The file brings no car database: the erase would take the module's, and the box says so
    // first. The module's page is erased: there is nothing to back up, and the next box says so.
    QVERIFY(bridge->waitFor("svFirmware"));
    QCOMPARE(bridge->events.first(),
        "message 3 " + FirmwareTexts::noCarDatabaseTitle() + " | "
            + FirmwareTexts::noCarDatabaseText("good.bin"));
    bridge->events.removeFirst();
    QVERIFY(bridge->events.first().startsWith(
        "message 3 " + SessionTexts::noBackupTitle() + " | " + SessionTexts::noBackupDamaged()));
    bridge->events.removeFirst();
    // The module's information is read again by the next poll after the session.
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->events,
        (QStringList { "writeQml btnSaveFirmware percents 0",
            "writeQml btnSaveFirmware percents 33", "writeQml btnSaveFirmware percents 66",
            "writeQml btnSaveFirmware percents 100", "writeQml btnSaveFirmware percents 100",
            "svFirmware", "functionality 7", "writeQml deviceText text 1.02.0035",
            "writeQml serialText text TCT-2026-000000012345" }));
    QCOMPARE(module->eraseCount(), 1);
    const SimFirmwareSection section = ScenarioBuilder::firmwareSection(3);
    const QByteArray written = module->area(section.area);
    QCOMPARE(written.size(), 3 * 1024);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(written.mid(i * 1024, 1024), section.records[i].data); // blocks in write order
}

void tst_HidWrapperFirmware::onlyWriteProgressIsShown()
{
    for (quint8 kind : { 0, 1, 2, 4, 3 })
        QVERIFY(QMetaObject::invokeMethod(
            bridge->controller, "setPercents", Q_ARG(quint8, kind), Q_ARG(qint32, 40 + kind)));
    QVERIFY(bridge->waitFor("writeQml btnSaveFirmware percents 43"));
    QTest::qWait(50);
    QCOMPARE(bridge->events, QStringList { "writeQml btnSaveFirmware percents 43" });
}

QTEST_GUILESS_MAIN(tst_HidWrapperFirmware)
#include "tst_hidwrapper_firmware.moc"
