#include "bridgestandin.h"
#include "hidwrapper.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"

#include <QTest>

#include <memory>

// The session controller in its own thread against simulated modules: the poll, arrival and
// removal, command sessions and their failures, the device information.
class tst_HidWrapper : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void arrivalReadsDeviceInformation();
    void removalClearsTheTexts();
    void twoModulesAreAConflict();
    void otherProductIdIsIgnored();
    void clickWithoutModule();
    void informationRequestThatCannotOpen();
    void clickDuringSessionIsIgnored();
    void failureReport();
    void informationDecidesFunctionality_data();
    void informationDecidesFunctionality();
    void unknownButtonEndsTheSession();
    void quitStopsPolling();
    void hidapiShutDownOnce();

private:
    // Returns nullptr when either wait times out, so callers verify the result; the serial text is
    // the last information event, so seeing it means the whole read has been told.
    std::shared_ptr<SimModule> plugAndWaitForInformation();
    // The defaults match the simulated module's own record, so a call without arguments gives the
    // events a freshly plugged module produces: the functionality line, then the version text,
    // then the serial text.
    static QStringList informationEvents(const QString& version = "1.02.0034",
        const QString& serial = "TCT-2026-000000012345", int functionality = 7);

    std::unique_ptr<BridgeStandIn> bridge;
};

// The box the controller shows when a session cannot be opened, expected both when no module is
// plugged and when the module refuses to open.
static const QString openFailure
    = QStringLiteral("message 2 Ошибка! | Опрос устройства :\nошибка открытия сессии");

void tst_HidWrapper::init()
{
    SimBus::instance().unplugAll();
    bridge = std::make_unique<BridgeStandIn>();
}

void tst_HidWrapper::cleanup()
{
    if (bridge)
        QCOMPARE(bridge->requestsFromGuiThread.load(), 0);
    bridge.reset();
    SimBus::instance().unplugAll();
    // Counted after the controller is gone, so a session any test left open fails here.
    QCOMPARE(SimBus::instance().openHandles(), 0);
}

QStringList tst_HidWrapper::informationEvents(
    const QString& version, const QString& serial, int functionality)
{
    return { QStringLiteral("functionality %1").arg(functionality),
        "writeQml deviceText text " + version, "writeQml serialText text " + serial };
}

std::shared_ptr<SimModule> tst_HidWrapper::plugAndWaitForInformation()
{
    auto module = SimBus::instance().plugNew();
    if (!bridge->waitFor("writeQml serialText text TCT-2026-000000012345") || !bridge->waitIdle())
        return nullptr;
    return module;
}

void tst_HidWrapper::arrivalReadsDeviceInformation()
{
    auto module = plugAndWaitForInformation();
    QVERIFY(module);
    QVERIFY(bridge->waitPolls()); // a few more polls tell nothing new

    QCOMPARE(bridge->events, QStringList { "connect" } + informationEvents());
    // The last request is the query and it is the only one: the polls after arrival do not read
    // the module again.
    const QList<SimRequest> requests = module->requests();
    QCOMPARE(requests.last().cmd, quint8(CmdQuery));
    QCOMPARE(std::count_if(requests.begin(), requests.end(),
                 [](const SimRequest& r) { return r.cmd == CmdQuery; }),
        1);
}

void tst_HidWrapper::removalClearsTheTexts()
{
    auto module = plugAndWaitForInformation();
    QVERIFY(module);
    bridge->events.clear();

    SimBus::instance().unplug(module);

    QVERIFY(bridge->waitFor("disconnect"));
    QVERIFY(bridge->waitPolls());
    // Removal clears each text to a single space, hence the two spaces after "text".
    QCOMPARE(bridge->events,
        (QStringList { "disconnect", "writeQml deviceText text  ", "writeQml serialText text  " }));
}

// The box comes once per conflict: shown at every tick it would be back before the user could
// reach anything else, the exit included. The screens hear when it begins and ends.
void tst_HidWrapper::twoModulesAreAConflict()
{
    const QString conflict = QStringLiteral("message 1 Конфликт устройств | Обнаружено несколько "
                                            "целевых устройств. Пожалуйста, отключите лишние "
                                            "устройства.");
    auto first = plugAndWaitForInformation();
    QVERIFY(first);
    bridge->events.clear();
    bridge->notes.clear();

    // A second module makes two present at once, which the controller treats as a conflict instead
    // of opening either.
    auto second = SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor(conflict));
    QVERIFY(bridge->waitPolls(5));
    QCOMPARE(bridge->count(conflict), 1);
    QCOMPARE(bridge->notes.filter("moduleConflict"), QStringList { "moduleConflict 1" });
    QCOMPARE(bridge->startingWith("disconnect").size(), 1); // the bus counts as empty
    QCOMPARE(bridge->count("connect"), 0);
    QVERIFY(first->requests().last().cmd == CmdQuery); // nobody opened either module

    SimBus::instance().unplug(first);
    QVERIFY(bridge->waitFor("connect"));
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(second->requests().last().cmd, quint8(CmdQuery)); // the one left is read
    // The box once, the bus as empty, then the module left alone is identified.
    const QStringList afterConflict = bridge->events.mid(bridge->events.lastIndexOf(conflict) + 1);
    QCOMPARE(afterConflict.first(), QString("disconnect"));
    QCOMPARE(afterConflict.mid(afterConflict.indexOf("connect")),
        QStringList { "connect" } + informationEvents());
    QCOMPARE(bridge->notes.filter("moduleConflict"),
        (QStringList { "moduleConflict 1", "moduleConflict 0" }));

    // A new conflict is told anew.
    auto third = SimBus::instance().plugNew();
    // The second argument asks for the box a second time, which the count check below confirms.
    QVERIFY(bridge->waitFor(conflict, 2));
    QVERIFY(bridge->waitPolls(3));
    QCOMPARE(bridge->count(conflict), 2);
}

void tst_HidWrapper::otherProductIdIsIgnored()
{
    auto decoy = std::make_shared<SimModule>();
    // A product id other than the simulated default: the module is enumerated by every poll but
    // must never be opened or reported.
    decoy->productId = 0x0002;
    SimBus::instance().plug(decoy);
    const int enumerations = SimBus::instance().enumerations();

    // Three more enumerations prove several polls ran past the decoy; the wait gives up after
    // 50000 ms.
    QVERIFY(QTest::qWaitFor(
        [&] { return SimBus::instance().enumerations() >= enumerations + 3; }, 50000));

    QCOMPARE(bridge->events, QStringList());
    QVERIFY(decoy->requests().isEmpty());
}

void tst_HidWrapper::clickWithoutModule()
{
    // With nothing plugged the session cannot open, so the failure box comes first and the bus is
    // then reported empty.
    bridge->click(5);

    QVERIFY(bridge->waitFor("disconnect"));
    QCOMPARE(bridge->events, (QStringList { openFailure, "disconnect" }));
    // Polling goes on: a module plugged in now is found.
    SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor("connect"));
}

void tst_HidWrapper::informationRequestThatCannotOpen()
{
    auto module = std::make_shared<SimModule>();
    // Enumerated but refusing to open: "connect" is told, then the information session fails and
    // "disconnect" follows.
    module->setOpenDenied(true);
    SimBus::instance().plug(module);

    QVERIFY(bridge->waitFor("disconnect"));
    // The module still counts as present: nothing new is reported while it stays plugged in.
    const int enumerations = SimBus::instance().enumerations();
    QVERIFY(QTest::qWaitFor(
        [&] { return SimBus::instance().enumerations() >= enumerations + 3; }, 50000));
    QCOMPARE(bridge->events, (QStringList { "connect", openFailure, "disconnect" }));

    // Allowing the open is not enough on its own; only a new arrival triggers a fresh read, hence
    // the unplug and plug.
    module->setOpenDenied(false);
    SimBus::instance().unplug(module);
    QVERIFY(bridge->waitFor("disconnect", 2));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
}

void tst_HidWrapper::clickDuringSessionIsIgnored()
{
    auto module = std::make_shared<SimModule>();
    // Exchange 0 is held back 400 ms, keeping the information session open while the clicks below
    // arrive.
    module->injectFault(0, SimFault::Delay, 400); // a slow first answer keeps the session open
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor("connect"));
    QVERIFY(QTest::qWaitFor([&] { return module->exchangeCount() > 0; }, 50000));

    // Clicks made while a session runs are dropped rather than queued, which the unchanged
    // exchange count below shows.
    bridge->click(4);
    bridge->click(6);
    bridge->click(5);

    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    const int exchanges = module->exchangeCount();
    QVERIFY(bridge->waitPolls());
    QCOMPARE(module->exchangeCount(), exchanges); // nothing was queued for later
    QCOMPARE(bridge->events, QStringList { "connect" } + informationEvents());
}

void tst_HidWrapper::failureReport()
{
    auto module = plugAndWaitForInformation();
    QVERIFY(module);
    // The same information session again, with the query's answer corrupted.
    const QList<SimRequest> first = module->requests();
    // Counting exchanges from the plug, if the first information session took n of them, the
    // click's session repeats them as n to 2n - 1, so 2n - 1 is the repeat's query; with 5
    // requests the fault lands on exchange 9.
    module->injectFault(2 * int(first.size()) - 1, SimFault::BadCrc);
    bridge->events.clear();

    bridge->click(5);

    // After the failure the controller still tells "connect" and "firmware", ending the session.
    QVERIFY(bridge->waitFor("firmware"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->events,
        (QStringList { QStringLiteral("message 2 Ошибка! | Опрос устройства :\nконтрольная "
                                      "сумма не совпадает"),
            "connect", "firmware" }));

    // A refused area is reported with the code the worker was waiting for.
    module->setAreaRejected(AreaOuterFlash, true);
    bridge->events.clear();
    bridge->click(5);
    QVERIFY(bridge->waitFor("firmware"));
    QCOMPARE(bridge->events.first(),
        QStringLiteral("message 2 Ошибка! | Чтение данных :\nустройство не выполнило команду"));
}

void tst_HidWrapper::informationDecidesFunctionality_data()
{
    // The functionality number follows from the information read: 7 with everything readable, 2
    // when the settings area is refused, 1 when the firmware version is all zeros.
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<bool>("settingsRejected");
    QTest::addColumn<QStringList>("events");
    // The raw serial record and the text the panel must show for it, given side by side.
    const QByteArray serial("SN-\xD1\xE5\xF0\xE8\xFF-000000000001", 21);
    const QString serialText = QStringLiteral("SN-Серия-000000000001");
    // The version is shown with a two-digit minor and a four-digit revision: 1, 2, 34 becomes
    // "1.02.0034".
    QTest::newRow("all functions") << ScenarioBuilder::infoRecord(1, 2, 34, "T\x01\x02\x03", serial)
                                   << false << informationEvents("1.02.0034", serialText, 7);
    QTest::newRow("settings unreadable") << ScenarioBuilder::infoRecord(3, 10, 1234,
        "T\x01\x02\x03", serial) << true << informationEvents("3.10.1234", serialText, 2);
    QTest::newRow("no firmware") << ScenarioBuilder::infoRecord(0, 0, 0, "T\x01\x02\x03", serial)
                                 << true << informationEvents("0.00.0000", serialText, 1);
    const QByteArray shortSerial("ABC", 3);
    // The zero bytes after a short serial number are not shown (the fonts would draw boxes).
    QTest::newRow("short serial shown without its zero padding") << ScenarioBuilder::infoRecord(
        1, 0, 5, "T\x01\x02\x03", shortSerial) << false << informationEvents("1.00.0005", "ABC", 7);
}

void tst_HidWrapper::informationDecidesFunctionality()
{
    QFETCH(QByteArray, info);
    QFETCH(bool, settingsRejected);
    QFETCH(QStringList, events);
    auto module = std::make_shared<SimModule>();
    module->setInfoRecord(info);
    module->setAreaRejected(AreaSettings, settingsRejected);

    SimBus::instance().plug(module);

    // The last expected event marks the end of the read; the whole list is compared only then.
    QVERIFY(bridge->waitFor(events.last()));
    QCOMPARE(bridge->events, QStringList { "connect" } + events);
}

void tst_HidWrapper::unknownButtonEndsTheSession()
{
    QVERIFY(plugAndWaitForInformation());
    bridge->events.clear();

    bridge->click(2); // no screen sends it

    QVERIFY(bridge->waitFor("firmware"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->events, QStringList { "firmware" });
}

void tst_HidWrapper::quitStopsPolling()
{
    // At least one enumeration proves the poll is running before it is stopped.
    QVERIFY(QTest::qWaitFor([] { return SimBus::instance().enumerations() > 0; }, 50000));

    bridge->controller->quit(); // as the bridge does, from the GUI thread
    // The first pause lets a poll already under way finish before the count is taken; no
    // enumeration may follow it.
    QTest::qWait(150);
    const int enumerations = SimBus::instance().enumerations();
    QTest::qWait(300);

    QCOMPARE(SimBus::instance().enumerations(), enumerations);
    SimBus::instance().plugNew();
    // A module plugged after the quit must produce no event at all.
    QTest::qWait(250);
    QCOMPARE(bridge->events, QStringList());
}

void tst_HidWrapper::hidapiShutDownOnce()
{
    QVERIFY(plugAndWaitForInformation());
    const int exits = SimBus::instance().exitCalls();

    bridge.reset();

    QCOMPARE(SimBus::instance().exitCalls(), exits + 1);
}

QTEST_GUILESS_MAIN(tst_HidWrapper)
#include "tst_hidwrapper.moc"
