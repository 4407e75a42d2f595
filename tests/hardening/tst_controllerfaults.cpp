#include "bridgestandin.h"
#include "listobject.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "settingsblock.h"
#include "simbus.h"
#include "simmodule.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A failing exchange in each command, through the session controller in its own thread: the
// user sees the failing command and error, the screens go back to the connected state, and the
// controller is back at rest with its poll running, so that a later removal and arrival are seen.
class tst_ControllerFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failureShownAndPollResumes_data();
    void failureShownAndPollResumes();
    void unreadableModuleShowsOneBox();
    void failedSaveKeepsTheChoices();
    void moduleSwappedWhileABoxIsOpen_data();
    void moduleSwappedWhileABoxIsOpen();

private:
    bool prepare(quint8 command);
    bool pollSeesRemovalAndArrival(bool moduleGone);

    QTemporaryDir dir;
    QString firmwareFile;
    QByteArray page;
    std::unique_ptr<BridgeStandIn> bridge;
    std::shared_ptr<SimModule> module;
};

Q_DECLARE_METATYPE(SimFault)

namespace {

enum Command : quint8 {
    SaveFirmware = 3,
    Settings = 4,
    Information = 5, // issued by the poll when the module arrives
    SaveSettings = 6,
};

const QString serialShown = QStringLiteral("writeQml serialText text TCT-2026-000000012345");
const QStringList informationShown
    = { "functionality 7", "writeQml deviceText text 1.02.0034", serialShown };
const QStringList removalShown
    = { "disconnect", "writeQml deviceText text  ", "writeQml serialText text  " };

QString box(const QString& command, const QString& error)
{
    return QStringLiteral("message 2 Ошибка! | %1 :\n%2").arg(command, error);
}

// What a failed save adds once it has read the module back.
const QString unchangedNote = QStringLiteral(
    "\n\nМодуль не изменен: прочитанные из него настройки те же, что до записи. Выбранные "
    "автомобиль и настройки остались на панели; нажмите «Сохранить» еще раз.");

const QByteArray workedText
    = "0101;0102;0250;\nAlpha;Beta\n02doors;04bonnet\n01central lock\nGamma\n02doors\n\n";

} // namespace

void tst_ControllerFaults::initTestCase()
{
    QVERIFY(dir.isValid());
    firmwareFile = dir.filePath("small.bin");
    QFile file(firmwareFile);
    // With a car database of its own: the write goes on without a question.
    const QByteArray image = ScenarioBuilder::firmwareFile(
        { ScenarioBuilder::firmwareSection(2), ScenarioBuilder::carDatabaseSection() });
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(image) == image.size());
    page = ScenarioBuilder::settingsPage(250, { true, false, true });
}

void tst_ControllerFaults::init()
{
    SimBus::instance().unplugAll();
    bridge = std::make_unique<BridgeStandIn>();
    module = std::make_shared<SimModule>();
    ScenarioBuilder::installCarDatabase(*module, { ScenarioBuilder::carRecord(workedText) });
    module->setSettingsPage(page);
}

void tst_ControllerFaults::cleanup()
{
    if (bridge)
        QCOMPARE(bridge->requestsFromGuiThread.load(), 0);
    bridge.reset();
    SimBus::instance().unplugAll();
    module.reset();
    QCOMPARE(SimBus::instance().openHandles(), 0);
}

// Brings the controller to where the user can give the command: the module plugged in and
// identified, the settings read before a save, the firmware file chosen before a write.
bool tst_ControllerFaults::prepare(quint8 command)
{
    SimBus::instance().plug(module);
    if (!bridge->waitFor(serialShown) || !bridge->waitIdle())
        return false;
    if (command == SaveSettings) {
        bridge->click(Settings);
        if (!bridge->waitFor("settings") || !bridge->waitIdle())
            return false;
        bridge->setting(1)->setChecked(true);
    }
    if (command == SaveFirmware) {
        bridge->fileChoices = { firmwareFile };
        bridge->click(1);
        if (!bridge->waitFor("ldFirmware") || !bridge->waitIdle())
            return false;
    }
    module->clearLog(); // exchanges are counted from the command's first
    bridge->events.clear();
    return true;
}

bool tst_ControllerFaults::pollSeesRemovalAndArrival(bool moduleGone)
{
    if (!moduleGone) {
        const int removals = bridge->count("disconnect");
        SimBus::instance().unplug(module);
        if (!bridge->waitFor("disconnect", removals + 1))
            return false;
    }
    const int arrivals = bridge->count("connect");
    const int identified = bridge->count(serialShown);
    SimBus::instance().plugNew();
    return bridge->waitFor("connect", arrivals + 1) && bridge->waitFor(serialShown, identified + 1)
        && bridge->waitIdle();
}

void tst_ControllerFaults::failureShownAndPollResumes_data()
{
    QTest::addColumn<quint8>("command");
    QTest::addColumn<int>("faultAt");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("moduleGone");

    const QString reading = QStringLiteral("Чтение данных");
    const QStringList back = { "connect", "firmware" };
    QTest::newRow("information: module pulled out at the mirror read")
        << quint8(Information) << 2 << SimFault::Unplug << QStringList { "connect" }
        << box(reading, QStringLiteral("ошибка чтения")) << back << true;
    // The settings probe reports the request it could not send, and the query still goes on. A
    // failed write is no removal: the module stays identified, and nothing asks it again.
    QTest::newRow("information: probe request not written")
        << quint8(Information) << 4 << SimFault::WriteError << QStringList { "connect" }
        << box(QStringLiteral("Начало записи"), QStringLiteral("ошибка записи"))
        << back + informationShown << false;
    QTest::newRow("settings read: database chunk corrupt")
        << quint8(Settings) << 21 << SimFault::BadCrc << QStringList {}
        << box(reading, QStringLiteral("контрольная сумма не совпадает")) << back << false;
    // Every write first reads the settings page anew for its backup: the bracket, 18 chunks and
    // the close.
    constexpr int pageRead = 20;
    // A failed save says, from the page read back, whether the module changed, and leaves the
    // panel open: no return to the main state.
    const QStringList panelKept = { "firmware" };
    QTest::newRow("settings save: block not written")
        << quint8(SaveSettings) << pageRead + 1 << SimFault::WriteError << QStringList {}
        << box(QStringLiteral("Запись данных"), QStringLiteral("ошибка записи")) + unchangedNote
        << panelKept << false;
    QTest::newRow("settings save: commit not acknowledged")
        << quint8(SaveSettings) << pageRead + 2 << SimFault::NoAnswer << QStringList {}
        << box(reading, QStringLiteral("ожидание ответа от устройства")) + unchangedNote
        << panelKept << false;
    const QStringList started = { "writeQml btnSaveFirmware percents 0" };
    QTest::newRow("firmware write: erase request not written")
        << quint8(SaveFirmware) << pageRead + 1 << SimFault::WriteError << started
        << box(QStringLiteral("Стирание памяти"), QStringLiteral("ошибка записи")) << back << false;
    QTest::newRow("firmware write: block refused")
        << quint8(SaveFirmware) << pageRead + 4 << SimFault::WrongHeader << started
        << box(reading, QStringLiteral("устройство не выполнило команду")) << back << false;
}

void tst_ControllerFaults::failureShownAndPollResumes()
{
    QFETCH(quint8, command);
    QFETCH(int, faultAt);
    QFETCH(SimFault, fault);
    QFETCH(QStringList, before);
    QFETCH(QString, message);
    QFETCH(QStringList, after);
    QFETCH(bool, moduleGone);

    if (command == Information) {
        module->injectFault(faultAt, fault);
        SimBus::instance().plug(module);
    } else {
        QVERIFY(prepare(command));
        module->injectFault(faultAt, fault);
        bridge->click(command);
    }

    const QStringList expected
        = before + QStringList { message } + after + (moduleGone ? removalShown : QStringList {});
    QTRY_VERIFY_WITH_TIMEOUT(bridge->events.size() >= expected.size(), 50000);
    QVERIFY(bridge->waitIdle());
    QVERIFY(bridge->waitPolls()); // only the removal of a module that is gone is news now
    QCOMPARE(bridge->events, expected);

    QVERIFY(pollSeesRemovalAndArrival(moduleGone));
}

// Nothing the programmer does by itself brings a failure box back while the same module stays
// plugged in: the user sees it once and can go on pressing buttons.
void tst_ControllerFaults::unreadableModuleShowsOneBox()
{
    module->failWritesOf(CmdRead);
    const QString readFailed
        = box(QStringLiteral("Чтение данных"), QStringLiteral("ошибка записи"));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor(readFailed));
    QTest::qWait(15000);
    QCOMPARE(bridge->count(readFailed), 1);
    QCOMPARE(bridge->count("disconnect"), 0);
    QCOMPARE(bridge->count("connect"), 2); // the arrival, and back after the box
    QCOMPARE(bridge->count("firmware"), 1);
    QVERIFY(bridge->waitIdle());

    // The buttons still work: the settings are asked for, and fail as the user expects.
    bridge->click(Settings);
    QVERIFY(bridge->waitFor(readFailed, 2));
    QVERIFY(bridge->waitIdle());
    module->failWritesOf(CmdRead, false);
    bridge->click(Settings);
    QVERIFY(bridge->waitFor("settings"));
}

// A save that fails leaves the module as it was and the user's choices on the panel: opening the
// panel again does not read the module over them, and "Сохранить" can be pressed again.
void tst_ControllerFaults::failedSaveKeepsTheChoices()
{
    QVERIFY(prepare(SaveSettings));
    // Doors, which car 250 offers and the module's page has off.
    bridge->setting(4)->setChecked(true);
    const QList<bool> chosen = bridge->settingsChecked();
    const int flag = SettingsBlock::flagOffset(4);
    QVERIFY(quint8(module->settingsPage()[flag]) != SettingsBlock::FlagOn);
    module->injectFault(20 + 1, SimFault::WriteError); // the block, after the page read anew
    bridge->click(SaveSettings);
    const QString failed
        = box(QStringLiteral("Запись данных"), QStringLiteral("ошибка записи")) + unchangedNote;
    QVERIFY(bridge->waitFor(failed));
    QVERIFY(bridge->waitIdle());

    module->clearFaults();
    module->clearLog();
    const int shown = bridge->count("settings");
    bridge->click(Settings);
    QVERIFY(bridge->waitFor("settings", shown + 1));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(module->exchangeCount(), 0);
    QCOMPARE(bridge->settingsChecked(), chosen);

    bridge->click(SaveSettings);
    QTRY_COMPARE_WITH_TIMEOUT(quint8(module->settingsPage()[flag]), SettingsBlock::FlagOn, 50000);
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->count(failed), 1);
    QCOMPARE(bridge->count("disconnect"), 0);
}

void tst_ControllerFaults::moduleSwappedWhileABoxIsOpen_data()
{
    QTest::addColumn<bool>("sameModule");
    QTest::newRow("another module in its place") << false;
    // It may have been changed elsewhere meanwhile: it is no longer the module identified.
    QTest::newRow("the same module plugged in again") << true;
}

// The poll is stopped while the box is open. Whatever it finds afterwards under the same path,
// if it is not the device it identified, it identifies anew.
void tst_ControllerFaults::moduleSwappedWhileABoxIsOpen()
{
    QFETCH(bool, sameModule);
    module->failWritesOf(CmdRead);
    auto replacement = sameModule ? module : std::make_shared<SimModule>();
    replacement->setInfoRecord(
        ScenarioBuilder::infoRecord(1, 3, 77, QByteArray("S\x12\x34\x56", 4), "SECOND-MODULE"));
    bridge->whileBoxOpen = [&] {
        bridge->whileBoxOpen = nullptr;
        SimBus::instance().unplug(module);
        module->failWritesOf(CmdRead, false);
        SimBus::instance().plug(replacement);
    };
    SimBus::instance().plug(module);

    QVERIFY(bridge->waitFor(QStringLiteral("writeQml serialText text SECOND-MODULE")));
    QVERIFY(bridge->waitIdle());
    const QStringList expected = QStringList { "connect",
        box(QStringLiteral("Чтение данных"), QStringLiteral("ошибка записи")), "connect",
        "firmware" }
        + removalShown
        + QStringList { "connect", "functionality 7", "writeQml deviceText text 1.03.0077",
              "writeQml serialText text SECOND-MODULE" };
    QCOMPARE(bridge->events, expected);
}

QTEST_GUILESS_MAIN(tst_ControllerFaults)
#include "tst_controllerfaults.moc"
