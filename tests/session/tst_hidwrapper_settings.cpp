#include "bridgestandin.h"
#include "hidwrapper.h"
#include "listobject.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "simbus.h"
#include "simmodule.h"

#include <QTest>

#include <memory>

// Settings and the car list through the controller: the read, the chosen car, the flags, which
// settings the car allows, the save, and the page that fails its check.
class tst_HidWrapperSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readFillsTheLists();
    void choosingAnotherCarChangesTheEnabling();
    void secondRequestUsesWhatWasRead();
    void removalForcesARead();
    void saveWritesTheBlock();
    void pageFailingItsCheck();
    void carNotInTheDatabase();
    void pageProblemIsTold_data();
    void pageProblemIsTold();
    void emptyCarDatabaseIsTold();
    void choicesForOneModuleAreNotSavedOnTheNext();
    void unreadableSettingsReadTheDatabaseOnly();
    void fourMegabyteFlashIsReadWhole();
    void anErasedPageIsAskedAboutOnce_data();
    void anErasedPageIsAskedAboutOnce();

private:
    void plugModule(const QByteArray& page);
    bool readSettings();
    QList<bool> enabled() const;
    QList<bool> offered() const;
    int loads() const { return bridge->count("sort"); }

    std::unique_ptr<BridgeStandIn> bridge;
    std::shared_ptr<SimModule> module;
    QList<bool> pageFlags;
};

using Flags = QList<bool>;
static const bool T = true;
static const bool F = false;

void tst_HidWrapperSettings::init()
{
    SimBus::instance().unplugAll();
    bridge = std::make_unique<BridgeStandIn>();
    pageFlags = { T, F, T, T, F, T, T, F, T, T, F, T, F, T };
}

void tst_HidWrapperSettings::cleanup()
{
    if (bridge)
        QCOMPARE(bridge->requestsFromGuiThread.load(), 0);
    bridge.reset();
    SimBus::instance().unplugAll();
    module.reset();
}

// Two groups: "Kia Rio" occurs in both, so both become "Kia Rio (N ...)".
void tst_HidWrapperSettings::plugModule(const QByteArray& page)
{
    SimCarGroup first;
    first.names = QStringList { "Kia Rio", "audi A4" };
    first.numbers = { 1234, 1235 };
    first.status = { { 2, QStringLiteral("двери") }, { 9, QStringLiteral("двигатель") } };
    first.control = { { 3, QStringLiteral("штатная") } };
    SimCarGroup second;
    second.names = QStringList { QStringLiteral("Лада Веста"), "Kia Rio" };
    second.numbers = { 2001, 2002 };
    second.status = { { 4, QStringLiteral("капот") } };
    second.control = { { 1, QStringLiteral("замок") } };
    module = std::make_shared<SimModule>();
    ScenarioBuilder::installCarDatabase(*module, { ScenarioBuilder::carRecord({ first, second }) });
    module->setSettingsPage(page);
    SimBus::instance().plug(module);
}

bool tst_HidWrapperSettings::readSettings()
{
    const int settingsShown = bridge->count("settings");
    bridge->click(4);
    return bridge->waitFor("settings", settingsShown + 1) && bridge->waitIdle();
}

QList<bool> tst_HidWrapperSettings::enabled() const
{
    QList<bool> list;
    for (int k = 0; k < 14; ++k)
        list << bridge->setting(k)->enabled();
    return list;
}

QList<bool> tst_HidWrapperSettings::offered() const
{
    QList<bool> list;
    for (int k = 0; k < 14; ++k)
        list << bridge->setting(k)->enabledSettings();
    return list;
}

void tst_HidWrapperSettings::readFillsTheLists()
{
    plugModule(ScenarioBuilder::settingsPage(1234, pageFlags));
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    bridge->events.clear();

    QVERIFY(readSettings());

    QCOMPARE(bridge->events,
        (QStringList { "writeQml carForeground text Kia Rio (N 1234)",
            "writeQml carNumberForeground text 1234", "sort", "settings" }));
    QCOMPARE(bridge->proxyNames(),
        (QStringList {
            "audi A4", "Kia Rio (N 1234)", "Kia Rio (N 2002)", QStringLiteral("Лада Веста") }));
    QCOMPARE(bridge->carProxyModel.getChecked(), 1);
    ListObject* chosen = bridge->carModel.getItem(bridge->carModel.getChecked());
    QCOMPARE(chosen->number(), quint16(1234));
    QVERIFY(chosen->checked());
    QCOMPARE(chosen->statusComment().last().toString(), QStringLiteral("двигатель"));
    QCOMPARE(chosen->parent()->thread(), QThread::currentThread()); // owned on the GUI thread
    QCOMPARE(bridge->settingsChecked(), pageFlags);
    // Car 1234 has doors (setting 4), engine running (2) and the factory alarm (13), which
    // keeps locking and unlocking (8, 9) offered without central locking.
    QTRY_COMPARE(enabled(), (Flags { F, F, T, F, T, F, F, F, F, F, F, F, F, T }));
    QCOMPARE(offered(), (Flags { F, F, T, F, T, F, F, F, T, T, F, F, F, T }));
}

void tst_HidWrapperSettings::choosingAnotherCarChangesTheEnabling()
{
    plugModule(ScenarioBuilder::settingsPage(1234, pageFlags));
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());

    // The user picks "Лада Веста" in the list (proxy row 3).
    bridge->carProxyModel.setChecked(3);

    QCOMPARE(bridge->carModel.getItem(bridge->carModel.getChecked())->number(), quint16(2001));
    // Bonnet (6) from the status side, locking and unlocking (8, 9) from central locking.
    QTRY_COMPARE(enabled(), (Flags { F, F, F, F, F, F, T, F, T, T, F, F, F, F }));
    QCOMPARE(offered(), enabled());
}

void tst_HidWrapperSettings::secondRequestUsesWhatWasRead()
{
    plugModule(ScenarioBuilder::settingsPage(1234, pageFlags));
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());
    const int exchanges = module->exchangeCount();
    bridge->events.clear();

    QVERIFY(readSettings());

    QVERIFY(bridge->waitFor("firmware"));
    QCOMPARE(bridge->events, (QStringList { "settings", "firmware" }));
    QCOMPARE(module->exchangeCount(), exchanges);
    QCOMPARE(bridge->carModel.rowCount(), 4);
}

void tst_HidWrapperSettings::removalForcesARead()
{
    plugModule(ScenarioBuilder::settingsPage(1234, pageFlags));
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());

    SimBus::instance().unplug(module);
    QVERIFY(bridge->waitFor("disconnect"));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345", 2));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());

    QCOMPARE(loads(), 2);
}

void tst_HidWrapperSettings::saveWritesTheBlock()
{
    const QByteArray page = ScenarioBuilder::settingsPage(1234, pageFlags);
    plugModule(page);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());
    // The user chooses car 2001 and switches setting 1 on and setting 13 off.
    bridge->carProxyModel.setChecked(3);
    bridge->setting(1)->setChecked(true);
    bridge->setting(13)->setChecked(false);
    bridge->events.clear();

    bridge->click(6);

    QVERIFY(bridge->waitFor("svSettings"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->events, QStringList { "svSettings" });
    const QByteArray written = module->settingsPage();
    QCOMPARE(written.left(17),
        QByteArray("\x01\x20\x01\x01\x01\x01\x02\x01\x01\x02\x02\x01\x01\x02\x01\x02\x02", 17));
    QCOMPARE(written.mid(17, 1003), page.mid(17, 1003)); // kept exactly as read
    QCOMPARE(written, ScenarioBuilder::withCrc32Trailer(written.left(1020)));

    // A save makes the next settings request read the module again.
    const int loadsBefore = loads();
    QVERIFY(readSettings());
    QCOMPARE(loads(), loadsBefore + 1);
    QCOMPARE(bridge->carModel.getItem(bridge->carModel.getChecked())->number(), quint16(2001));
}

void tst_HidWrapperSettings::pageFailingItsCheck()
{
    QByteArray page = ScenarioBuilder::settingsPage(1234, pageFlags);
    page[500] = char(page[500] ^ 0x01);
    plugModule(page);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    bridge->events.clear();

    QVERIFY(readSettings());

    QCOMPARE(bridge->events,
        (QStringList { "settingsDefaults",
            QStringLiteral("writeQml carForeground text Выберите автомобиль..."),
            "writeQml carNumberForeground text  ", "sort", "settings" }));
    QCOMPARE(bridge->carModel.getChecked(), -1);
    QCOMPARE(bridge->settingsChecked(), (Flags { T, T, T, T, T, T, T, T, T, T, T, F, T, F }));
    // With no car chosen the rules follow the first car read (1234).
    QTRY_COMPARE(enabled(), (Flags { F, F, T, F, T, F, F, F, F, F, F, F, F, T }));

    // Nothing usable was read: the next request reads the module again.
    QVERIFY(readSettings());
    QCOMPARE(loads(), 2);
    QCOMPARE(bridge->carModel.rowCount(), 4); // the earlier cars were dropped, not kept
}

void tst_HidWrapperSettings::pageProblemIsTold_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("told");
    const Flags flags = { T, F, T, T, F, T, T, F, T, T, F, T, F, T };
    QByteArray damaged = ScenarioBuilder::settingsPage(1234, flags);
    damaged[500] = char(damaged[500] ^ 0x01);
    QTest::newRow("damaged") << damaged << "pageProblem 1 0";
    QTest::newRow("erased") << QByteArray(1024, char(0xFF)) << "pageProblem 2 0";
    QTest::newRow("car not in the database")
        << ScenarioBuilder::settingsPage(4321, flags) << "pageProblem 3 4321";
    QTest::newRow("no car chosen") << ScenarioBuilder::settingsPage(0, flags) << "pageProblem 3 0";
    QTest::newRow("fine") << ScenarioBuilder::settingsPage(1234, flags) << "pageProblem 0 1234";
}

// The panel is told what is wrong with the page before it is shown, so that a damaged page is
// not mistaken for a car the database lacks.
void tst_HidWrapperSettings::pageProblemIsTold()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, told);
    plugModule(page);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());

    QVERIFY(readSettings());

    QCOMPARE(bridge->notes.filter("pageProblem"), QStringList { told });
}

// A firmware whose car database holds no car: the panel is told so, and does not send the user
// to an empty list.
void tst_HidWrapperSettings::emptyCarDatabaseIsTold()
{
    module = std::make_shared<SimModule>();
    ScenarioBuilder::installCarDatabase(*module, {});
    module->setSettingsPage(ScenarioBuilder::settingsPage(1234, pageFlags));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());

    QVERIFY(readSettings());

    QCOMPARE(bridge->carModel.rowCount(), 0);
    QCOMPARE(bridge->notes.filter("pageProblem"), QStringList { "pageProblem 4 1234" });
}

// The panel's choices were made on the first module's page: after a swap, a save is refused
// until the panel is filled from the module there now.
void tst_HidWrapperSettings::choicesForOneModuleAreNotSavedOnTheNext()
{
    const QByteArray page = ScenarioBuilder::settingsPage(1234, pageFlags);
    plugModule(page);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());
    bridge->setting(1)->setChecked(!bridge->setting(1)->checked());
    const std::shared_ptr<SimModule> first = module;
    SimBus::instance().unplug(first);
    QVERIFY(bridge->waitFor("disconnect"));
    plugModule(page);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345", 2));
    QVERIFY(bridge->waitIdle());
    module->clearLog();
    const int ended = bridge->count("firmware");

    bridge->click(6);

    QVERIFY(bridge->waitFor("firmware", ended + 1));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(module->exchangeCount(), 0);
    QCOMPARE(module->settingsPage(), page);
    QCOMPARE(bridge->count("svSettings"), 0);

    // Once read from this module, the panel saves onto it.
    QVERIFY(readSettings());
    bridge->setting(1)->setChecked(!bridge->setting(1)->checked());
    bridge->click(6);
    QVERIFY(bridge->waitFor("svSettings"));
    QVERIFY(module->settingsPage() != page);
}

// A preset's question already said that the erased page cannot be backed up, and the user
// agreed: the save writes without asking it again. A save the user did not agree to beforehand
// asks, once.
void tst_HidWrapperSettings::anErasedPageIsAskedAboutOnce_data()
{
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<int>("questions");
    QTest::newRow("agreed in the preset's question") << true << 0;
    QTest::newRow("a plain save") << false << 1;
}

void tst_HidWrapperSettings::anErasedPageIsAskedAboutOnce()
{
    QFETCH(bool, agreed);
    QFETCH(int, questions);
    plugModule(QByteArray(1024, char(0xFF)));
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());
    bridge->carProxyModel.setChecked(0);
    bridge->events.clear();

    if (agreed) {
        QMetaObject::invokeMethod(
            bridge->controller, &HidWrapper::agreeWithoutBackup, Qt::QueuedConnection);
    }
    bridge->click(6);

    QVERIFY(bridge->waitFor("svSettings"));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->countStartingWith("message "), questions);
    QCOMPARE(bridge->countStartingWith("message 3 " + SessionTexts::noBackupTitle()), questions);
    QVERIFY(SettingsBlock::isIntact(module->settingsPage()));
    QCOMPARE(SettingsBlock::carNumber(
                 reinterpret_cast<const quint8*>(module->settingsPage().constData())),
        bridge->carModel.getItem(bridge->carModel.getChecked())->number());
}

void tst_HidWrapperSettings::carNotInTheDatabase()
{
    plugModule(ScenarioBuilder::settingsPage(4321, pageFlags));
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());
    bridge->events.clear();

    QVERIFY(readSettings());

    QCOMPARE(bridge->events.first(), QStringLiteral("settingsDefaults"));
    QCOMPARE(bridge->carModel.getChecked(), -1);
    QCOMPARE(bridge->settingsChecked(), (Flags { T, T, T, T, T, T, T, T, T, T, T, F, T, F }));
    // The page itself was good: no forced re-read.
    QVERIFY(readSettings());
    QCOMPARE(loads(), 1);
}

void tst_HidWrapperSettings::unreadableSettingsReadTheDatabaseOnly()
{
    plugModule(ScenarioBuilder::settingsPage(1234, pageFlags));
    module->setAreaRejected(AreaSettings, true);
    QVERIFY(bridge->waitFor("functionality 2"));
    QVERIFY(bridge->waitIdle());
    module->clearLog();

    QVERIFY(readSettings());

    for (const SimRequest& request : module->requests())
        QVERIFY(request.area != AreaSettings && request.address < 0x08000000);
    QCOMPARE(bridge->carModel.rowCount(), 4);
    QCOMPARE(bridge->count("settingsDefaults"), 1); // an all-zero page fails its check
}

// The flash size the information read found on plug-in holds for the reads of later sessions,
// each with a worker of its own: a car in the upper 2 MB of a 4 MB module is listed.
void tst_HidWrapperSettings::fourMegabyteFlashIsReadWhole()
{
    SimCarGroup low;
    low.names = QStringList { "Kia Rio" };
    low.numbers = { 1234 };
    SimCarGroup high;
    high.names = QStringList { QStringLiteral("Лада Веста") };
    high.numbers = { 2001 };
    module = std::make_shared<SimModule>();
    module->setOuterFlashSize(0x400000);
    ScenarioBuilder::installCarDatabase(*module, { ScenarioBuilder::carRecord({ low }) });
    ScenarioBuilder::installCarDatabase(*module, { ScenarioBuilder::carRecord({ high }) }, 300);
    module->setSettingsPage(ScenarioBuilder::settingsPage(2001, pageFlags));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor("writeQml serialText text TCT-2026-000000012345"));
    QVERIFY(bridge->waitIdle());

    QVERIFY(readSettings());

    QCOMPARE(bridge->carModel.rowCount(), 2);
    QCOMPARE(bridge->carModel.getItem(bridge->carModel.getChecked())->number(), quint16(2001));
}

QTEST_GUILESS_MAIN(tst_HidWrapperSettings)
#include "tst_hidwrapper_settings.moc"
