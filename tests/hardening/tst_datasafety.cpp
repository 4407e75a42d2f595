#include "bridgestandin.h"
#include "checkedfirmware.h"
#include "listobject.h"
#include "loader.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the programmer promises never to lose or misuse: the bytes of the settings page it does
// not interpret, a settings page that fails its check, a module's firmware (never replaced by a
// file that fails its CRC-32 or is meant for another device), and its own memory, whatever the
// module holds.
class tst_DataSafety : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keptBytesSurviveReadAndSave_data();
    void keptBytesSurviveReadAndSave();
    void pageFailingItsCheckIsNotUsed_data();
    void pageFailingItsCheckIsNotUsed();
    void firmwareRefusedBeforeAnythingIsSent_data();
    void firmwareRefusedBeforeAnythingIsSent();
    void approvedFileChangedBeforeTheWrite_data();
    void approvedFileChangedBeforeTheWrite();
    void approvalDoesNotCarryOverToAnotherModule();
    void moduleSwappedDuringAFailedCommand();
    void workerRefusesAFileFailingItsCrc();
    void endlessDatabaseAndBlankMemory();

private:
    QString store(const QString& name, const QByteArray& bytes);
    void plugModule(const QByteArray& page, const QByteArray& info = QByteArray());
    bool readSettings();
    bool chooseFirmware(const QString& fileName);
    bool nothingWritten() const;
    int rowOfCar(quint16 number) const;

    QTemporaryDir dir;
    QByteArray goodImage;
    std::unique_ptr<BridgeStandIn> bridge;
    std::shared_ptr<SimModule> module;
};

namespace {

const QString serialShown = QStringLiteral("writeQml serialText text TCT-2026-000000012345");
const QList<bool> pageFlags
    = { true, false, true, true, false, true, true, false, true, true, false, true, false, true };
// The bridge's defaults for the 14 settings.
const QList<bool> defaults
    = { true, true, true, true, true, true, true, true, true, true, true, false, true, false };
// The box names the file's device beside the module's (T-0102-0300).
QString otherDeviceBox(const QString& fileDevice)
{
    return QStringLiteral("message 1 Данный файл прошивки предназначен для другого устройства | "
                          "Файл — для устройства %1, модуль — T-0102-0300.\n"
                          "Попробуйте выбрать другой файл")
        .arg(fileDevice);
}
const QString badCrcBox
    = QStringLiteral("message 3 CRC32 файла некорректна! | Попробуйте выбрать другой файл");

QByteArray pageWithKeptBytes(const QByteArray& kept)
{
    const QByteArray head = ScenarioBuilder::settingsPage(1234, pageFlags).left(17);
    return ScenarioBuilder::withCrc32Trailer(head + kept);
}

QByteArray flipped(QByteArray bytes, int at, quint8 mask)
{
    bytes[at] = char(quint8(bytes[at]) ^ mask);
    return bytes;
}

} // namespace

void tst_DataSafety::initTestCase()
{
    registerResultMetaType();
    QVERIFY(dir.isValid());
    // Three blocks for the simulated module's own identifier, T-0102-0300.
    goodImage = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(3) });
}

void tst_DataSafety::init()
{
    SimBus::instance().unplugAll();
    bridge = std::make_unique<BridgeStandIn>();
}

void tst_DataSafety::cleanup()
{
    if (bridge)
        QCOMPARE(bridge->requestsFromGuiThread.load(), 0);
    bridge.reset();
    SimBus::instance().unplugAll();
    module.reset();
}

QString tst_DataSafety::store(const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return file.fileName();
}

// Cars 1234, 1235 and 2001; the page given, and the information record when one is given.
void tst_DataSafety::plugModule(const QByteArray& page, const QByteArray& info)
{
    SimCarGroup group;
    group.names = QStringList { "Kia Rio", "audi A4", QStringLiteral("Лада Веста") };
    group.numbers = { 1234, 1235, 2001 };
    group.status = { { 2, QStringLiteral("двери") } };
    group.control = { { 3, QStringLiteral("штатная") } };
    module = std::make_shared<SimModule>();
    ScenarioBuilder::installCarDatabase(*module, { ScenarioBuilder::carRecord({ group }) });
    module->setSettingsPage(page);
    if (!info.isEmpty())
        module->setInfoRecord(info);
    SimBus::instance().plug(module);
}

bool tst_DataSafety::readSettings()
{
    const int shown = bridge->count("settings");
    bridge->click(4);
    return bridge->waitFor("settings", shown + 1) && bridge->waitIdle();
}

bool tst_DataSafety::chooseFirmware(const QString& fileName)
{
    bridge->fileChoices = { fileName };
    bridge->click(1);
    return QTest::qWaitFor(
               [&] { return bridge->count("ldFirmware") + bridge->count("firmware") > 0; }, 50000)
        && bridge->waitIdle();
}

bool tst_DataSafety::nothingWritten() const
{
    for (const SimRequest& request : module->requests()) {
        if (request.cmd == CmdErase || request.cmd == CmdWriteData)
            return false;
    }
    return module->eraseCount() == 0 && module->area(4).isEmpty();
}

int tst_DataSafety::rowOfCar(quint16 number) const
{
    for (int row = 0; row < bridge->carModel.rowCount(); ++row) {
        if (bridge->carModel.getItem(row)->number() == number)
            return row;
    }
    return -1;
}

void tst_DataSafety::keptBytesSurviveReadAndSave_data()
{
    QTest::addColumn<QByteArray>("kept");
    QByteArray everyValue(1003, 0);
    QByteArray flagLike(1003, 0);
    QByteArray random(1003, 0);
    QRandomGenerator generator(20261212);
    for (int i = 0; i < 1003; ++i) {
        everyValue[i] = char(i);
        flagLike[i] = char(1 + i % 2);
        random[i] = char(generator.bounded(256));
    }
    QTest::newRow("every byte value") << everyValue;
    QTest::newRow("erased") << QByteArray(1003, char(0xFF));
    QTest::newRow("looks like flags") << flagLike;
    QTest::newRow("random") << random;
}

void tst_DataSafety::keptBytesSurviveReadAndSave()
{
    QFETCH(QByteArray, kept);
    plugModule(pageWithKeptBytes(kept));
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());
    QCOMPARE(bridge->carModel.getItem(bridge->carModel.getChecked())->number(), quint16(1234));

    bridge->setting(1)->setChecked(true); // the user switches one setting on
    bridge->click(6);

    QVERIFY(bridge->waitFor("svSettings"));
    QVERIFY(bridge->waitIdle());
    const QByteArray written = module->settingsPage();
    QCOMPARE(written.mid(17, 1003), kept);
    QCOMPARE(written, ScenarioBuilder::withCrc32Trailer(written.left(1020)));
    QCOMPARE(written.left(2), QByteArray("\x34\x12"));
    QCOMPARE(written[3], char(1));
}

void tst_DataSafety::pageFailingItsCheckIsNotUsed_data()
{
    QTest::addColumn<QByteArray>("page");
    const QByteArray good = ScenarioBuilder::settingsPage(1234, pageFlags);
    QTest::newRow("car number now names another car") << flipped(good, 0, 0x01); // 1235
    QTest::newRow("a flag switched on") << flipped(good, 3, 0x03);
    QTest::newRow("the check itself") << flipped(good, 1022, 0x80);
    QTest::newRow("erased page") << QByteArray(1024, char(0xFF));
}

void tst_DataSafety::pageFailingItsCheckIsNotUsed()
{
    QFETCH(QByteArray, page);
    plugModule(page);
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());

    QVERIFY(readSettings());

    // Neither its car nor its flags are shown as the module's.
    QCOMPARE(bridge->count("settingsDefaults"), 1);
    QCOMPARE(bridge->carModel.getChecked(), -1);
    QCOMPARE(bridge->settingsChecked(), defaults);
    QCOMPARE(bridge->startingWith("writeQml carNumberForeground"),
        QStringList { "writeQml carNumberForeground text  " });
    // Nothing usable was read: the next request reads the module again.
    const int exchanges = module->exchangeCount();
    QVERIFY(readSettings());
    QVERIFY(module->exchangeCount() > exchanges);

    // A save writes what the user chose, not what the page held.
    bridge->carModel.setChecked(rowOfCar(2001));
    bridge->click(6);
    QVERIFY(bridge->waitFor("svSettings"));
    QVERIFY(bridge->waitIdle());
    const QByteArray written = module->settingsPage();
    QCOMPARE(written.left(2), QByteArray("\x01\x20"));
    for (int k = 0; k < 14; ++k)
        QCOMPARE(written[k <= 6 ? 2 + k : 3 + k], char(defaults[k] ? 1 : 2));
    QCOMPARE(written, ScenarioBuilder::withCrc32Trailer(written.left(1020)));
}

void tst_DataSafety::firmwareRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("box");
    QTest::newRow("a block byte changed") << flipped(goodImage, 100, 0x40) << badCrcBox;
    QTest::newRow("cut short") << goodImage.left(goodImage.size() - 100) << badCrcBox;
    QTest::newRow("empty") << QByteArray() << badCrcBox;
    SimFirmwareSection other = ScenarioBuilder::firmwareSection(1);
    other.devID = QByteArray("S\x12\x34\x56", 4);
    QTest::newRow("another device")
        << ScenarioBuilder::firmwareFile({ other }) << otherDeviceBox("S-1234-5600");
    other.devID = QByteArray("T\x01\x02\x04", 4);
    QTest::newRow("same letter, another number")
        << ScenarioBuilder::firmwareFile({ other }) << otherDeviceBox("T-0102-0400");
}

void tst_DataSafety::firmwareRefusedBeforeAnythingIsSent()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, box);
    module = SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
    module->clearLog();
    bridge->messageAnswers = { BridgeStandIn::AnswerCancel };

    QVERIFY(chooseFirmware(store("refused.bin", file)));
    QVERIFY(bridge->events.contains(box));
    QCOMPARE(bridge->count("ldFirmware"), 0);
    // A write request anyway reaches nothing.
    const int enabled = bridge->count("firmware");
    bridge->click(3);
    QVERIFY(bridge->waitFor("firmware", enabled + 1));
    QVERIFY(bridge->waitIdle());

    QVERIFY(module->requests().isEmpty());
    QVERIFY(nothingWritten());
}

void tst_DataSafety::approvedFileChangedBeforeTheWrite_data()
{
    QTest::addColumn<QByteArray>("replacement");
    QTest::newRow("damaged since") << flipped(goodImage, 100, 0x40);
    SimFirmwareSection other = ScenarioBuilder::firmwareSection(3);
    other.devID = QByteArray("S\x12\x34\x56", 4);
    QTest::newRow("replaced by another device's firmware")
        << ScenarioBuilder::firmwareFile({ other });
}

// What was checked when the file was chosen is what is written: the file is not read again, so
// whatever it became on disk since changes nothing.
void tst_DataSafety::approvedFileChangedBeforeTheWrite()
{
    QFETCH(QByteArray, replacement);
    module = SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
    const QString fileName = store("chosen.bin", goodImage);
    QVERIFY(chooseFirmware(fileName));
    QCOMPARE(bridge->count("ldFirmware"), 1);
    module->clearLog();
    bridge->events.clear();

    store("chosen.bin", replacement);
    bridge->click(3);

    QVERIFY(QTest::qWaitFor(
        [&] { return bridge->count("firmware") + bridge->count("svFirmware") > 0; }, 50000));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->count("svFirmware"), 1);
    QCOMPARE(bridge->count("firmware"), 0);
    const FirmwareImage approved = CheckedFirmware::ofBytes(goodImage).image();
    QList<QByteArray> expected;
    for (const FirmwareSection& section : approved.sections) {
        for (const FirmwareRecord& record : section.records)
            expected << record.data.leftJustified(1024, '\0');
    }
    QList<QByteArray> blocks;
    for (const SimRequest& request : module->requests()) {
        if (request.cmd == CmdWriteData)
            blocks << request.block;
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(blocks, expected);
}

void tst_DataSafety::approvalDoesNotCarryOverToAnotherModule()
{
    module = SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
    QVERIFY(chooseFirmware(store("chosen.bin", goodImage)));
    QCOMPARE(bridge->count("ldFirmware"), 1);

    // The module is swapped for one with another identifier while the file stays chosen.
    SimBus::instance().unplug(module);
    QVERIFY(bridge->waitFor("disconnect"));
    module = std::make_shared<SimModule>();
    module->setInfoRecord(
        ScenarioBuilder::infoRecord(1, 2, 34, QByteArray("S\x12\x34\x56", 4), "OTHER-SERIAL"));
    SimBus::instance().plug(module);
    QVERIFY(QTest::qWaitFor(
        [&] { return bridge->countStartingWith("writeQml serialText text OTHER-SERIAL") == 1; }));
    QVERIFY(bridge->waitIdle());
    module->clearLog();
    const int enabled = bridge->count("firmware");

    bridge->click(3);

    QVERIFY(bridge->waitFor("firmware", enabled + 1));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->count("svFirmware"), 0);
    QVERIFY(module->requests().isEmpty());
}

// The poll is stopped while a command runs, so a module pulled out then, and another plugged in
// before the poll resumes, is never seen to leave. The failed command's read or write error is
// what tells that the module went away: nothing read from it or approved for it may then reach
// the module that is there now.
void tst_DataSafety::moduleSwappedDuringAFailedCommand()
{
    const QByteArray firstPage = pageWithKeptBytes(QByteArray(1003, char(0x11)));
    const QByteArray secondPage = pageWithKeptBytes(QByteArray(1003, char(0x22)));
    plugModule(firstPage);
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());
    QVERIFY(chooseFirmware(store("chosen.bin", goodImage)));
    QCOMPARE(bridge->count("ldFirmware"), 1);

    // The save's first request finds the module gone; another one is plugged in at once.
    const std::shared_ptr<SimModule> first = module;
    first->clearLog();
    first->injectFault(0, SimFault::Unplug);
    bridge->events.clear();
    bridge->click(6);
    QVERIFY(QTest::qWaitFor([&] { return !first->isPlugged(); }, 50000));
    SimBus::instance().unplug(first);
    plugModule(secondPage,
        ScenarioBuilder::infoRecord(1, 2, 34, QByteArray("S\x12\x34\x56", 4), "SECOND"));
    // The save reads the page anew first: the opening of the area finds the module gone.
    QVERIFY(bridge->waitFor(QStringLiteral("message 2 Ошибка! | Начало записи :\nошибка записи")));

    // The module there now is identified as a new arrival.
    QVERIFY(QTest::qWaitFor(
        [&] { return bridge->countStartingWith("writeQml serialText text SECOND") == 1; }));
    QVERIFY(bridge->waitIdle());
    // The firmware chosen for the first module is not written into it...
    const int enabled = bridge->count("firmware");
    bridge->click(3);
    QVERIFY(bridge->waitFor("firmware", enabled + 1));
    QVERIFY(bridge->waitIdle());
    QVERIFY(nothingWritten());
    // ...and its settings are read before they are saved: its own kept bytes stay.
    QVERIFY(readSettings());
    bridge->click(6);
    QVERIFY(bridge->waitFor("svSettings"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(module->settingsPage().mid(17, 1003), secondPage.mid(17, 1003));
}

// Whoever asks the worker to write a file, a file that fails its CRC-32 is refused before the
// module is touched: the check is made on the very bytes that would be written.
void tst_DataSafety::workerRefusesAFileFailingItsCrc()
{
    // The worker alone, without a controller polling the bus (stopped once it has polled: a
    // controller torn down before its thread ran leaves Qt's record of its moved timers behind).
    const int polls = SimBus::instance().enumerations();
    QVERIFY(QTest::qWaitFor([&] { return SimBus::instance().enumerations() > polls; }, 50000));
    bridge.reset();
    module = SimBus::instance().plugNew();
    hid_device* device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    QVERIFY(device);
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
    Loader loader;
    QSignalSpy results(&loader, &Loader::s_getResult);

    loader.saveFirmware(device, store("damaged.bin", flipped(goodImage, 100, 0x40)));
    hid_close(device);

    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0][0].value<Result>().error, int(ErrFileOpen));
    QCOMPARE(results[0][0].value<Result>().cmd, quint8(CmdWriteData));
    QVERIFY(module->requests().isEmpty());
}

// Module memory at its worst, end to end through the reader, the controller and the lists
// (the fuzz targets take each parser alone): an outer flash that is one endless run of car
// numbers, an information record and a settings page of erased bytes.
void tst_DataSafety::endlessDatabaseAndBlankMemory()
{
    module = std::make_shared<SimModule>();
    const QByteArray numbers = QByteArray("0101;").repeated(440); // longer than any record
    for (int block = 0; block < 256; ++block)
        module->writeOuterFlash(ScenarioBuilder::recordAddress(block), numbers);
    module->setInfoRecord(QByteArray(45, char(0xFF)));
    module->setSettingsPage(QByteArray(1024, char(0xFF)));
    SimBus::instance().plug(module);

    const QString serial = QString(21, QChar(0x044F)); // byte 0xFF is "я" in Windows-1251
    QVERIFY(bridge->waitFor("writeQml serialText text " + serial));
    QVERIFY(bridge->waitIdle());
    QVERIFY(bridge->events.contains("writeQml deviceText text 255.255.4294967295"));
    module->clearLog();

    QVERIFY(readSettings());

    QCOMPARE(bridge->carModel.rowCount(), 0); // one endless line is no record
    QCOMPARE(bridge->carModel.getChecked(), -1);
    // Every block's text is read up to just past the longest a record can be, and no further.
    int databaseReads = 0;
    for (const SimRequest& request : module->requests())
        databaseReads += request.cmd == CmdRead && request.address < Protocol::SettingsAddress;
    QCOMPARE(databaseReads, 256 * 36);
}

QTEST_GUILESS_MAIN(tst_DataSafety)
#include "tst_datasafety.moc"
