#include "backupfile.h"
#include "backupstore.h"
#include "bridgestandin.h"
#include "datafolder.h"
#include "hidwrapper.h"
#include "interruptiontexts.h"
#include "journal.h"
#include "listobject.h"
#include "modulelock.h"
#include "protocolcodes.h"
#include "restoredifference.h"
#include "restoreplan.h"
#include "scenariobuilder.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "simbus.h"
#include "simmodule.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

// Backups, restores, verified saves, the journal and the module lock, through the real
// controller against the simulated module.
class tst_HidWrapperSafety : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void identityGoesToTheBridge();
    void reportFollowsTheModulesPage();
    void saveKeepsThePageBeforeAndVerifiesThePageAfter();
    void restorePutsCarAndSettingsBack();
    void refusedRestoreChangesNothing_data();
    void refusedRestoreChangesNothing();
    void otherSerialAsksFirst_data();
    void otherSerialAsksFirst();
    void restoreAsksWithItsDifference_data();
    void restoreAsksWithItsDifference();
    void unplugDuringAWriteIsExplainedAndRemembered_data();
    void unplugDuringAWriteIsExplainedAndRemembered();
    void aCutSaveKeepsItsChoicesForTheModulesReturn();
    void mismatchAfterSaveIsAFailure();
    void firmwareWriteBacksUpAndOffersRestore_data();
    void firmwareWriteBacksUpAndOffersRestore();
    void moduleWithoutSettingsIsStillWritten();
    void busyModuleIsReportedAfterAWait();
    void busyModuleOnArrivalIsReadLater();
    void unusableLockMeansNothingIsWritten();
    void moduleSwappedWhileTheBusyBoxIsOpen();
    void interruptedWriteIsToldOnArrival();
    void pageChangedUnderThePanel_data();
    void pageChangedUnderThePanel();

private:
    void plugModule(quint16 car, const QList<bool>& flags);
    bool readSettings();
    enum class Ending { Saved, Refused, NotEnded };
    bool save()
    {
        return endOf([this] { bridge->click(6); }) == Ending::Saved;
    }
    Ending restore(const QString& path);
    Ending endOf(const std::function<void()>& press);
    QList<BackupStore::Entry> backups() const;
    // One entry per operation, as history shows it: a write's line before it gives way to its end.
    QList<JournalEntry> journal() const { return Journal::history(Journal().read().entries); }
    QList<JournalEntry::Operation> operations() const;
    QString writeBackup(BackupRecord record);
    BackupRecord newestBackup() const;
    quint16 moduleCar() const;
    QList<bool> moduleFlags() const;
    int settingsPageWrites() const; // blocks written
    QString firmwareFile();

    std::unique_ptr<QTemporaryDir> data;
    std::unique_ptr<BridgeStandIn> bridge;
    std::shared_ptr<SimModule> module;
};

using Flags = QList<bool>;
using Operation = JournalEntry::Operation;
static const bool T = true;
static const bool F = false;
static const Flags firstFlags = { T, F, T, T, F, T, T, F, T, T, F, T, F, T };
static const QString serialShown = QStringLiteral("writeQml serialText text TCT-2026-000000012345");
static const QString failedSave = QStringLiteral("message 2 Ошибка! | Чтение данных :\n"
                                                 "записанные настройки не совпадают с "
                                                 "прочитанными из устройства");

void tst_HidWrapperSafety::init()
{
    data = std::make_unique<QTemporaryDir>();
    QVERIFY(data->isValid());
    DataFolder::setPath(data->path());
    SimBus::instance().unplugAll();
    bridge = std::make_unique<BridgeStandIn>();
}

void tst_HidWrapperSafety::cleanup()
{
    if (bridge)
        QCOMPARE(bridge->requestsFromGuiThread.load(), 0);
    bridge.reset();
    SimBus::instance().unplugAll();
    module.reset();
    DataFolder::setPath(QString());
}

// Two cars the database knows: 1234 (doors, engine, lock) and 2001 (bonnet, central locking).
void tst_HidWrapperSafety::plugModule(quint16 car, const Flags& flags)
{
    SimCarGroup first;
    first.names = QStringList { "Kia Rio" };
    first.numbers = { 1234 };
    first.status = { { 2, QStringLiteral("двери") }, { 9, QStringLiteral("двигатель") } };
    first.control = { { 3, QStringLiteral("штатная") } };
    SimCarGroup second;
    second.names = QStringList { QStringLiteral("Лада Веста") };
    second.numbers = { 2001 };
    second.status = { { 4, QStringLiteral("капот") } };
    second.control = { { 1, QStringLiteral("замок") } };
    module = std::make_shared<SimModule>();
    ScenarioBuilder::installCarDatabase(*module, { ScenarioBuilder::carRecord({ first, second }) });
    module->setSettingsPage(ScenarioBuilder::settingsPage(car, flags));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
}

bool tst_HidWrapperSafety::readSettings()
{
    const int shown = bridge->count("settings");
    bridge->click(4);
    return bridge->waitFor("settings", shown + 1) && bridge->waitIdle();
}

// As the bridge starts it: the restore with its file.
tst_HidWrapperSafety::Ending tst_HidWrapperSafety::restore(const QString& path)
{
    return endOf([this, path] { bridge->restore(path); });
}

// A write the module took ends with "svSettings"; a refusal or a declined question with
// "firmware" (the buttons back). Only after either is the controller ready for the next press.
tst_HidWrapperSafety::Ending tst_HidWrapperSafety::endOf(const std::function<void()>& press)
{
    const int saved = bridge->count("svSettings");
    const int refused = bridge->count("firmware");
    press();
    const bool ended = QTest::qWaitFor(
        [&] { return bridge->count("svSettings") > saved || bridge->count("firmware") > refused; },
        50000);
    if (!ended || !bridge->waitIdle(50000))
        return Ending::NotEnded;
    return bridge->count("svSettings") > saved ? Ending::Saved : Ending::Refused;
}

QList<BackupStore::Entry> tst_HidWrapperSafety::backups() const
{
    return BackupStore().list(
        QStringLiteral("T-0102-0300"), QStringLiteral("TCT-2026-000000012345"));
}

QList<JournalEntry::Operation> tst_HidWrapperSafety::operations() const
{
    QList<JournalEntry::Operation> list;
    for (const JournalEntry& entry : journal())
        list << entry.operation;
    return list;
}

QString tst_HidWrapperSafety::writeBackup(BackupRecord record)
{
    const QString path
        = data->filePath(QStringLiteral("chosen-%1.json").arg(QDateTime::currentMSecsSinceEpoch()));
    const BackupReading written = BackupFile::write(record, path);
    return written.ok() ? path : QString();
}

BackupRecord tst_HidWrapperSafety::newestBackup() const
{
    const QList<BackupStore::Entry> list = backups();
    return list.isEmpty() ? BackupRecord() : BackupFile::read(list.first().path).record;
}

quint16 tst_HidWrapperSafety::moduleCar() const
{
    const QByteArray page = module->settingsPage();
    return SettingsBlock::carNumber(reinterpret_cast<const quint8*>(page.constData()));
}

QList<bool> tst_HidWrapperSafety::moduleFlags() const
{
    const QByteArray page = module->settingsPage();
    QList<bool> flags;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        flags << SettingsBlock::isOn(reinterpret_cast<const quint8*>(page.constData()), k);
    return flags;
}

int tst_HidWrapperSafety::settingsPageWrites() const
{
    int writes = 0;
    for (const SimRequest& request : module->requests())
        writes += request.cmd == CmdWriteData;
    return writes;
}

QString tst_HidWrapperSafety::firmwareFile()
{
    QFile file(data->filePath(QStringLiteral("firmware-1.02.0035.bin")));
    // With a car database of its own: the write asks nothing about the module's.
    const QByteArray image = ScenarioBuilder::firmwareFile(
        { ScenarioBuilder::firmwareSection(3), ScenarioBuilder::carDatabaseSection() });
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return QString();
    return file.fileName();
}

// The bridge lists this module's backups by the two strings; none once it has gone.
void tst_HidWrapperSafety::identityGoesToTheBridge()
{
    QList<QStringList> identities;
    connect(
        bridge->controller, &HidWrapper::s_moduleIdentity, this,
        [&](QString identifier, QString serial) {
            identities << QStringList { identifier, serial };
        },
        Qt::QueuedConnection);
    plugModule(1234, firstFlags);
    QVERIFY(QTest::qWaitFor([&] { return identities.size() == 1; }, 50000));
    QCOMPARE(identities[0],
        (QStringList { QStringLiteral("T-0102-0300"), QStringLiteral("TCT-2026-000000012345") }));
    SimBus::instance().unplug(module);
    QVERIFY(QTest::qWaitFor([&] { return identities.size() == 2; }, 50000));
    QCOMPARE(identities[1], (QStringList { QString(), QString() }));
    QCOMPARE(operations(), QList<Operation> { Operation::Info });
}

// The report is made of the state the controller hands over at the end of each session: the
// page as read, then as written and read back, and nothing once the module has gone.
void tst_HidWrapperSafety::reportFollowsTheModulesPage()
{
    QList<ModuleState> states;
    connect(
        bridge->controller, &HidWrapper::s_moduleState, this,
        [&](ModuleState state) { states << state; }, Qt::QueuedConnection);
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    QVERIFY(QTest::qWaitFor([&] { return !states.isEmpty() && states.last().pageKnown(); }, 50000));
    QCOMPARE(states.last().page, module->settingsPage());
    QCOMPARE(states.last().serial, QStringLiteral("TCT-2026-000000012345"));
    QCOMPARE(states.last().carName(1234), QStringLiteral("Kia Rio"));

    bridge->setting(1)->setChecked(true);
    QVERIFY(save());
    QVERIFY(QTest::qWaitFor([&] { return states.last().page == module->settingsPage(); }, 50000));
    const auto* saved = reinterpret_cast<const quint8*>(states.last().page.constData());
    QVERIFY(SettingsBlock::isOn(saved, 1));

    SimBus::instance().unplug(module);
    QVERIFY(QTest::qWaitFor([&] { return !states.last().identified(); }, 50000));
    QVERIFY(!states.last().pageKnown());
}

void tst_HidWrapperSafety::saveKeepsThePageBeforeAndVerifiesThePageAfter()
{
    plugModule(1234, firstFlags);
    const QByteArray before = module->settingsPage();
    QVERIFY(readSettings());
    bridge->setting(1)->setChecked(true);
    module->clearLog();

    QVERIFY(save());

    QVERIFY(bridge->count("svSettings") == 1);
    Flags expected = firstFlags;
    expected[1] = true;
    QCOMPARE(moduleFlags(), expected);
    // The page read anew (another program may have written it since the panel was filled), then
    // written, then read back whole: the bracket, the block, the close, then a page read.
    QCOMPARE(module->requests().size(), 20 + 23);
    const QList<BackupStore::Entry> kept = backups();
    QCOMPARE(kept.size(), 2);
    QCOMPARE(BackupFile::read(kept[1].path).record.page, before);
    QCOMPARE(BackupFile::read(kept[0].path).record.page, module->settingsPage());
    QCOMPARE(BackupFile::read(kept[1].path).record.carName, QStringLiteral("Kia Rio"));

    QCOMPARE(operations(),
        (QList<Operation> { Operation::Info, Operation::SettingsRead, Operation::SettingsSave }));
    const JournalEntry saved = journal().last();
    QVERIFY(saved.succeeded);
    QCOMPARE(saved.identifier, QStringLiteral("T-0102-0300"));
    QCOMPARE(saved.serial, QStringLiteral("TCT-2026-000000012345"));
    QCOMPARE(saved.firmwareBefore, QStringLiteral("1.02.0034"));
    QCOMPARE(saved.backupPath, kept[1].path);
    QCOMPARE(saved.settingsBefore, firstFlags);
    QCOMPARE(saved.settingsAfter, expected);
    QVERIFY(saved.carBefore && saved.carBefore->number == 1234);
    QCOMPARE(saved.carBefore->name, QStringLiteral("Kia Rio"));
    QVERIFY(saved.errors.isEmpty());
}

void tst_HidWrapperSafety::restorePutsCarAndSettingsBack()
{
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    const QString original = backups().first().path;
    // Another car and other settings go into the module through the panel.
    for (int row = 0; row < bridge->carModel.rowCount(); ++row) {
        if (bridge->carModel.getItem(row)->number() == 2001)
            bridge->carModel.setChecked(row);
    }
    for (int k = 0; k < 14; ++k)
        bridge->setting(k)->setChecked(!firstFlags[k]);
    QVERIFY(save());
    QCOMPARE(moduleCar(), quint16(2001));

    module->clearLog();
    QCOMPARE(restore(original), Ending::Saved);
    QCOMPARE(journal().last().restoredFrom, original);

    QCOMPARE(bridge->count("svSettings"), 2);
    QCOMPARE(moduleCar(), quint16(1234));
    QCOMPARE(moduleFlags(), firstFlags);
    QCOMPARE(settingsPageWrites(), 1);
    // The panel shows what is now in the module, as after a read.
    QCOMPARE(bridge->settingsChecked(), firstFlags);
    QCOMPARE(bridge->carModel.getItem(bridge->carModel.getChecked())->number(), quint16(1234));
    QCOMPARE(bridge->startingWith("writeQml carForeground").last(),
        QStringLiteral("writeQml carForeground text Kia Rio"));
    const JournalEntry restored = journal().last();
    QCOMPARE(restored.operation, Operation::Restore);
    QVERIFY(restored.succeeded);
    QVERIFY(restored.carBefore && restored.carBefore->number == 2001);
    QVERIFY(restored.carAfter && restored.carAfter->number == 1234);
    QCOMPARE(restored.settingsAfter, firstFlags);
    QVERIFY(!restored.backupPath.isEmpty());
}

void tst_HidWrapperSafety::refusedRestoreChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");
    QTest::newRow("damaged file") << "damaged"
                                  << "message 2 " + SessionTexts::backupRefusedTitle() + " | ";
    QTest::newRow("another device")
        << "identifier"
        << "message 1 " + RestorePlan::otherDeviceText() + " | " + RestorePlan::otherDeviceHint();
    QTest::newRow("car the module does not know") << "car"
                                                  << "message 1 " + SessionTexts::unknownCarTitle()
            + " | " + SessionTexts::unknownCarText(4321);
    QTest::newRow("missing file") << "missing"
                                  << "message 2 " + SessionTexts::backupRefusedTitle() + " | ";
}

void tst_HidWrapperSafety::refusedRestoreChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    BackupRecord record = newestBackup();
    QString path;
    if (kind == "damaged") {
        path = writeBackup(record);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
    } else if (kind == "identifier") {
        record.identifier = QStringLiteral("Z-0102-0300");
        path = writeBackup(record);
    } else if (kind == "car") {
        record.page = ScenarioBuilder::settingsPage(4321, firstFlags);
        path = writeBackup(record);
    } else {
        path = data->filePath("none.json");
    }
    QVERIFY(!path.isEmpty());
    const QByteArray before = module->settingsPage();
    module->clearLog();
    bridge->events.clear();

    QCOMPARE(restore(path), Ending::Refused);

    QCOMPARE(bridge->events.size(), 2);
    QVERIFY2(bridge->events[0].startsWith(box), qPrintable(bridge->events[0]));
    // The user stays on the panel: only the waiting ends.
    QCOMPARE(bridge->events.mid(1), (QStringList { "firmware" }));
    QCOMPARE(module->settingsPage(), before);
    QCOMPARE(settingsPageWrites(), 0);
    const JournalEntry refused = journal().last();
    QCOMPARE(refused.operation, Operation::Restore);
    QVERIFY(!refused.succeeded);
    QCOMPARE(refused.errors.size(), 1);
}

void tst_HidWrapperSafety::otherSerialAsksFirst_data()
{
    QTest::addColumn<qint32>("answer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("OK") << BridgeStandIn::AnswerOk << true;
    QTest::newRow("cancel") << BridgeStandIn::AnswerCancel << false;
}

void tst_HidWrapperSafety::otherSerialAsksFirst()
{
    QFETCH(qint32, answer);
    QFETCH(bool, restored);
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    BackupRecord record = newestBackup();
    record.serial = QStringLiteral("TCT-2026-000000099999");
    record.page = ScenarioBuilder::settingsPage(2001, Flags(14, true));
    const QString path = writeBackup(record);
    bridge->messageAnswers = { answer };

    QCOMPARE(restore(path), restored ? Ending::Saved : Ending::Refused);

    // One question, which shows the difference too.
    const QString question = "message 3 " + RestorePlan::otherSerialText() + " | "
        + RestorePlan::otherSerialHint(record.serial, QStringLiteral("TCT-2026-000000012345"));
    QCOMPARE(bridge->startingWith(question).size(), 1);
    QCOMPARE(bridge->countStartingWith("message 3"), 1);
    QVERIFY(bridge->startingWith(question).first().contains("Автомобиль: Kia Rio → Лада Веста"));
    QCOMPARE(moduleCar(), restored ? quint16(2001) : quint16(1234));
    QCOMPARE(moduleFlags(), restored ? Flags(14, true) : firstFlags);
    QCOMPARE(bridge->count("svSettings"), restored ? 1 : 0);
}

void tst_HidWrapperSafety::restoreAsksWithItsDifference_data()
{
    QTest::addColumn<qint32>("answer");
    QTest::newRow("OK writes") << BridgeStandIn::AnswerOk;
    QTest::newRow("cancel writes nothing") << BridgeStandIn::AnswerCancel;
}

// A backup of this very module is not put back at one click: the user first sees the car and
// each setting that would change, and only OK writes.
void tst_HidWrapperSafety::restoreAsksWithItsDifference()
{
    QFETCH(qint32, answer);
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    BackupRecord record = newestBackup();
    record.page = ScenarioBuilder::settingsPage(2001, Flags(14, true));
    const QString path = writeBackup(record);
    QVERIFY(!path.isEmpty());
    const QByteArray before = module->settingsPage();
    module->clearLog();
    bridge->events.clear();
    bridge->notes.clear();
    bridge->messageAnswers = { answer };

    QCOMPARE(restore(path), answer == BridgeStandIn::AnswerOk ? Ending::Saved : Ending::Refused);

    const QStringList questions = bridge->startingWith("message 3 ");
    QCOMPARE(questions.size(), 1);
    const QString question = questions.first();
    QVERIFY2(question.startsWith("message 3 " + RestoreDifference::question(record) + " | "),
        qPrintable(question));
    QVERIFY(question.contains("Автомобиль: Kia Rio → Лада Веста"));
    const QStringList titles = SettingsBlock::settingTitles();
    for (int k = 0; k < 14; ++k) {
        const QString line = titles[k] + ": выкл. → вкл.";
        QVERIFY2(question.contains(line) == !firstFlags[k], qPrintable(titles[k]));
    }
    const bool written = answer == BridgeStandIn::AnswerOk;
    QCOMPARE(settingsPageWrites(), written ? 1 : 0);
    QCOMPARE(module->settingsPage() == before, !written);
    QCOMPARE(bridge->notes.contains("settingsWritten 2"), written);
    // Declining keeps the user on the panel, with no box.
    if (!written)
        QCOMPARE(bridge->events.mid(1), (QStringList { "firmware" }));
}

void tst_HidWrapperSafety::unplugDuringAWriteIsExplainedAndRemembered_data()
{
    QTest::addColumn<bool>("firmware");
    QTest::newRow("settings save") << false;
    QTest::newRow("firmware write") << true;
}

// Cut off by the unplug, a write says so under the box's own text, and the module's return is
// met with a reminder of what to do.
void tst_HidWrapperSafety::unplugDuringAWriteIsExplainedAndRemembered()
{
    QFETCH(bool, firmware);
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    if (firmware) {
        const QString file = firmwareFile();
        QVERIFY(!file.isEmpty());
        bridge->fileChoices = { file };
        bridge->click(1);
        QVERIFY(bridge->waitFor("ldFirmware"));
        QVERIFY(bridge->waitIdle());
    }
    const InterruptionTexts::Write write
        = firmware ? InterruptionTexts::Write::Firmware : InterruptionTexts::Write::Settings;
    module->clearLog();
    bridge->events.clear();
    module->injectFault(firmware ? 6 : 2, SimFault::Unplug);

    bridge->click(firmware ? 3 : 6);
    QVERIFY(QTest::qWaitFor([&] { return bridge->countStartingWith("message 2 ") > 0; }, 50000));
    QVERIFY(bridge->waitIdle());

    const QString box = bridge->startingWith("message 2 ").first();
    QVERIFY2(box.startsWith("message 2 " + SessionTexts::errorTitle() + " | "), qPrintable(box));
    QVERIFY2(box.endsWith("\n\n" + InterruptionTexts::explanation(write)), qPrintable(box));
    QVERIFY(bridge->waitFor("disconnect"));

    const QString reminder = "message 1 " + InterruptionTexts::reminderTitle() + " | "
        + InterruptionTexts::reminderText(write);
    QCOMPARE(bridge->count(reminder), 0);
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor(reminder));
    QVERIFY(bridge->waitIdle());
    // Once is enough.
    SimBus::instance().unplugAll();
    QVERIFY(bridge->waitFor("disconnect", 2));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor(serialShown, 2));
    QVERIFY(bridge->waitIdle());
    QCOMPARE(bridge->count(reminder), 1);
}

// The panel closes with the module, so a save cut by the unplug keeps the choices in the
// program, says so, and puts them on the panel again when the same module is read; the next
// save writes them.
void tst_HidWrapperSafety::aCutSaveKeepsItsChoicesForTheModulesReturn()
{
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    bridge->carProxyModel.setChecked(1); // 2001, sorted after 1234
    QCOMPARE(bridge->carModel.getItem(bridge->carModel.getChecked())->number(), quint16(2001));
    Flags chosen = firstFlags;
    chosen[0] = !chosen[0];
    for (int k = 0; k < chosen.size(); ++k)
        bridge->setting(k)->setChecked(chosen[k]);
    bridge->events.clear();
    module->clearLog();
    module->injectFault(2, SimFault::Unplug);

    bridge->click(6);
    const bool told
        = QTest::qWaitFor([&] { return bridge->countStartingWith("message 2 ") > 0; }, 50000);
    QVERIFY2(told, qPrintable(bridge->events.join("\n")));
    QVERIFY(bridge->waitFor("disconnect"));
    QVERIFY(bridge->waitIdle());
    const QString box = bridge->startingWith("message 2 ").first();
    QVERIFY2(box.contains("не потеряны") && box.contains("TCT-2026-000000012345"), qPrintable(box));
    QVERIFY2(!box.contains("остались на панели"), qPrintable(box));
    QCOMPARE(moduleFlags(), firstFlags);

    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
    QVERIFY(!bridge->notes.contains("choicesKept"));
    QVERIFY(readSettings());
    QCOMPARE(bridge->notes.count("choicesKept"), 1);
    QCOMPARE(bridge->settingsChecked(), chosen);
    QCOMPARE(bridge->carModel.getItem(bridge->carModel.getChecked())->number(), quint16(2001));

    QCOMPARE(endOf([this] { bridge->click(6); }), Ending::Saved);
    QCOMPARE(moduleCar(), quint16(2001));
    QCOMPARE(moduleFlags(), chosen);
    // Handed over once: the next read shows the module as it is.
    QVERIFY(readSettings());
    QCOMPARE(bridge->notes.count("choicesKept"), 1);
}

// The module takes the write, yet holds another page when it is read back.
void tst_HidWrapperSafety::mismatchAfterSaveIsAFailure()
{
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    const int kept = backups().size();
    const QByteArray other = ScenarioBuilder::settingsPage(2001, Flags(14, false));
    module->clearLog();
    // After the page read anew (20 exchanges), the close of the write is answered late.
    module->injectFault(22, SimFault::Delay, 300);
    bridge->click(6);
    QVERIFY(QTest::qWaitFor([&] { return module->exchangeCount() >= 23; }, 50000));
    module->setSettingsPage(other);
    QVERIFY(bridge->waitFor(failedSave));
    QVERIFY(bridge->waitIdle());

    QCOMPARE(bridge->count("svSettings"), 0);
    QCOMPARE(bridge->events.mid(bridge->events.indexOf(failedSave) + 1),
        (QStringList { "connect", "firmware" }));
    // The backup of the page before stays; what the module really holds is kept beside it.
    QCOMPARE(backups().size(), kept + 1);
    QCOMPARE(newestBackup().page, other);
    const JournalEntry saved = journal().last();
    QCOMPARE(saved.operation, Operation::SettingsSave);
    QVERIFY(!saved.succeeded);
    QCOMPARE(saved.errors.size(), 1);
    QVERIFY(saved.errors.first().contains(QStringLiteral("не совпадают")));
}

void tst_HidWrapperSafety::firmwareWriteBacksUpAndOffersRestore_data()
{
    QTest::addColumn<bool>("changedByTheWrite");
    QTest::addColumn<qint32>("answer");
    QTest::newRow("settings changed, restore taken") << true << BridgeStandIn::AnswerOk;
    QTest::newRow("settings changed, restore declined") << true << BridgeStandIn::AnswerCancel;
    QTest::newRow("settings unchanged: nothing offered") << false << BridgeStandIn::AnswerOk;
}

void tst_HidWrapperSafety::firmwareWriteBacksUpAndOffersRestore()
{
    QFETCH(bool, changedByTheWrite);
    QFETCH(qint32, answer);
    plugModule(1234, firstFlags);
    const QByteArray before = module->settingsPage();
    const QString file = firmwareFile();
    QVERIFY(!file.isEmpty());
    bridge->fileChoices = { file };
    bridge->click(1);
    QVERIFY(bridge->waitFor("ldFirmware"));
    QVERIFY(bridge->waitIdle());
    bridge->messageAnswers = { answer };
    module->setPaced(true);

    bridge->click(3);
    QVERIFY(bridge->waitFor("writeQml btnSaveFirmware percents 0"));
    if (changedByTheWrite)
        module->setSettingsPage(ScenarioBuilder::settingsPage(2001, Flags(14, false)));
    QVERIFY(bridge->waitFor("svFirmware"));
    module->setPaced(false);
    QVERIFY(bridge->waitFor(serialShown, 2));
    // The information read, then, at the next poll, the comparison of the page and its offer.
    QVERIFY(bridge->waitIdle());
    QVERIFY(bridge->waitPolls());

    const QString offer = "message 3 " + SessionTexts::offerRestoreTitle() + " | ";
    QCOMPARE(bridge->startingWith(offer).size(), changedByTheWrite ? 1 : 0);
    // The offer says what changed: the car the write left and the one the backup holds (by
    // number: the database was not read here), and each setting.
    if (changedByTheWrite) {
        const QString asked = bridge->startingWith(offer).first();
        QVERIFY(asked.contains("\nАвтомобиль: № 2001 → № 1234\n"));
        QVERIFY(asked.contains("\n" + SettingsBlock::settingTitles()[0] + ": выкл. → вкл."));
    }
    const bool restored = changedByTheWrite && answer == BridgeStandIn::AnswerOk;
    QCOMPARE(module->settingsPage() == before, restored || !changedByTheWrite);

    // The page after the write is read, and kept, whether it changed or not.
    QList<Operation> expected { Operation::Info, Operation::FirmwareWrite, Operation::Info,
        Operation::SettingsRead };
    if (restored)
        expected << Operation::Restore;
    QCOMPARE(operations(), expected);
    const JournalEntry written = journal()[1];
    QVERIFY(written.succeeded);
    QCOMPARE(written.firmwareFile, QStringLiteral("firmware-1.02.0035.bin"));
    QVERIFY(written.firmwareCrc.has_value());
    QCOMPARE(written.firmwareBefore, QStringLiteral("1.02.0034"));
    QCOMPARE(written.firmwareAfter, QStringLiteral("1.02.0035"));
    QVERIFY(!written.noBackup);
    QCOMPARE(BackupFile::read(written.backupPath).record.page, before);
    // The restore names the backup it put back: the one taken before the write.
    if (restored)
        QCOMPARE(journal().last().restoredFrom, written.backupPath);
}

// A module that refuses its settings area cannot be backed up, and is written all the same.
void tst_HidWrapperSafety::moduleWithoutSettingsIsStillWritten()
{
    plugModule(1234, firstFlags);
    module->setAreaRejected(AreaSettings, true);
    SimBus::instance().unplug(module);
    QVERIFY(bridge->waitFor("disconnect"));
    SimBus::instance().plug(module);
    QVERIFY(bridge->waitFor("functionality 2"));
    QVERIFY(bridge->waitIdle());
    bridge->fileChoices = { firmwareFile() };
    bridge->click(1);
    QVERIFY(bridge->waitFor("ldFirmware"));
    QVERIFY(bridge->waitIdle());

    bridge->click(3);
    QVERIFY(bridge->waitFor("svFirmware"));
    QVERIFY(bridge->waitIdle());

    QVERIFY(backups().isEmpty());
    JournalEntry written;
    for (const JournalEntry& entry : journal()) {
        if (entry.operation == Operation::FirmwareWrite)
            written = entry;
    }
    QCOMPARE(written.operation, Operation::FirmwareWrite);
    QVERIFY(written.succeeded);
    QVERIFY(written.noBackup);
    QVERIFY(written.backupPath.isEmpty());
}

// Another program holds the module: a user's command waits a few seconds, then says so.
void tst_HidWrapperSafety::busyModuleIsReportedAfterAWait()
{
    plugModule(1234, firstFlags);
    ModuleLock other(ModuleLock::pathFor("sim:1"));
    QVERIFY2(other.acquire(0), qPrintable(other.errorString()));
    module->clearLog();
    bridge->events.clear();
    QElapsedTimer waited;
    waited.start();

    bridge->click(4);
    const QString busy
        = "message 1 " + SessionTexts::busyTitle() + " | " + SessionTexts::busyText();
    QVERIFY(bridge->waitFor(busy, 1, 10000));
    QVERIFY(waited.elapsed() >= ModuleLock::DefaultWaitMs - 100);
    QVERIFY(bridge->waitFor("firmware"));
    QVERIFY(bridge->waitIdle());
    // The user stays where he was: only the waiting ends.
    QCOMPARE(bridge->events, (QStringList { busy, "firmware" }));
    QVERIFY(module->requests().isEmpty());

    other.release();
    QVERIFY(readSettings());
}

// The programmer's own read on plug-in is no user's command: no box, tried again until free.
void tst_HidWrapperSafety::busyModuleOnArrivalIsReadLater()
{
    ModuleLock other(ModuleLock::pathFor("sim:1"));
    QVERIFY2(other.acquire(0), qPrintable(other.errorString()));
    module = SimBus::instance().plugNew();
    QVERIFY(bridge->waitFor("connect"));
    QVERIFY(bridge->waitPolls()); // each poll tries again, and is refused
    QVERIFY(module->requests().isEmpty());
    QCOMPARE(bridge->countStartingWith("message"), 0);

    other.release();
    QVERIFY(bridge->waitFor(serialShown));
    QCOMPARE(bridge->countStartingWith("message"), 0);
}

// A lock that cannot be taken at all is no reason to go on without one: another program could
// hold it and write at the same time. The user is told, with the path, and nothing is done.
void tst_HidWrapperSafety::unusableLockMeansNothingIsWritten()
{
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    bridge->setting(1)->setChecked(true);
    const QByteArray page = module->settingsPage();
    const QByteArray saved = qgetenv("TARSVIND_LOCK_FILE");
    const QString unusable = data->filePath("no-such-folder/module.lock");
    qputenv("TARSVIND_LOCK_FILE", unusable.toLocal8Bit());
    module->clearLog();

    // Refused before any session: the box, then the buttons back ("firmware"). Only then is the
    // controller ready for the next press; a press before it would be dropped.
    QVERIFY(!save());
    qputenv("TARSVIND_LOCK_FILE", saved);

    const QString box = bridge->startingWith("message 2").first();
    QVERIFY2(box.contains(unusable), qPrintable(box));
    QVERIFY(module->requests().isEmpty());
    QCOMPARE(module->settingsPage(), page);
    QVERIFY(save());
    QVERIFY(module->settingsPage() != page);
}

// The bus is not watched while the busy box is open. A module swapped meanwhile is a new
// arrival: nothing learnt of the first one is used on it.
void tst_HidWrapperSafety::moduleSwappedWhileTheBusyBoxIsOpen()
{
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    const std::shared_ptr<SimModule> first = module;
    ModuleLock other(ModuleLock::pathFor("sim:1"));
    QVERIFY2(other.acquire(0), qPrintable(other.errorString()));
    auto second = std::make_shared<SimModule>();
    second->setInfoRecord(ScenarioBuilder::infoRecord(
        1, 2, 34, QByteArray("T\x01\x02\x03", 4), QByteArray("SECOND-MODULE")));
    second->setSettingsPage(ScenarioBuilder::settingsPage(2001, Flags(14, true)));
    bridge->whileBoxOpen = [&] {
        SimBus::instance().unplug(first);
        SimBus::instance().plug(second);
        other.release();
    };

    bridge->click(6);
    QVERIFY(bridge->waitFor("writeQml serialText text SECOND-MODULE", 1, 15000));
    bridge->whileBoxOpen = nullptr;
    QVERIFY(bridge->waitIdle());

    QCOMPARE(bridge->count("disconnect"), 1);
    QCOMPARE(second->settingsPage(), ScenarioBuilder::settingsPage(2001, Flags(14, true)));
    module = second;
}

// A save that an earlier run began and never ended is told when its module is next identified,
// with its backup; only once. (A firmware write cut off is offered again instead: see the
// firmware tests.)
void tst_HidWrapperSafety::interruptedWriteIsToldOnArrival()
{
    JournalEntry started;
    started.time = QDateTime::currentDateTimeUtc();
    started.operation = Operation::SettingsSave;
    started.identifier = QStringLiteral("T-0102-0300");
    started.serial = QStringLiteral("TCT-2026-000000012345");
    started.backupPath = data->filePath("before.json");
    started.id = Journal::newId();
    started.stage = JournalEntry::Stage::Started;
    QVERIFY(Journal().append(started));

    plugModule(1234, firstFlags);
    QVERIFY(bridge->waitFor(serialShown));
    QVERIFY(bridge->waitIdle());
    QVERIFY(readSettings());

    const QStringList boxes
        = bridge->startingWith("message 1 " + SessionTexts::interruptedTitle() + " | ");
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].contains(SessionTexts::operationText(Operation::SettingsSave)));
    QVERIFY(boxes[0].contains(started.backupPath));
    const QList<JournalEntry> entries = journal();
    const auto closed = std::find_if(entries.begin(), entries.end(),
        [&](const JournalEntry& entry) { return entry.id == started.id; });
    QVERIFY(closed != entries.end());
    QCOMPARE(closed->stage, JournalEntry::Stage::Interrupted);
}

void tst_HidWrapperSafety::pageChangedUnderThePanel_data()
{
    QTest::addColumn<qint32>("answer");
    QTest::newRow("written over when asked to") << BridgeStandIn::AnswerOk;
    QTest::newRow("loaded anew otherwise") << BridgeStandIn::AnswerCancel;
}

// The command line changed the module's page while the settings panel was open: the save asks,
// having backed up what the module holds now; Cancel writes nothing and fills the panel from the
// module again.
void tst_HidWrapperSafety::pageChangedUnderThePanel()
{
    QFETCH(qint32, answer);
    plugModule(1234, firstFlags);
    QVERIFY(readSettings());
    bridge->setting(1)->setChecked(true);
    const QByteArray changed = ScenarioBuilder::settingsPage(2001, Flags(14, false));
    module->setSettingsPage(changed);
    bridge->messageAnswers = { answer };
    const int reads = bridge->count("settings");

    bridge->click(6);
    // The question says what the other program changed: the car, by name, and each setting.
    QStringList changes { QStringLiteral("Что изменилось в модуле:"),
        QStringLiteral("Автомобиль: 1234 Kia Rio → 2001 Лада Веста") };
    for (int k = 0; k < firstFlags.size(); ++k) {
        if (firstFlags[k])
            changes << SettingsBlock::settingTitles()[k] + QStringLiteral(": вкл. → выкл.");
    }
    const QString question = "message 3 " + SessionTexts::pageChangedTitle() + " | "
        + SessionTexts::pageChangedText() + "\n\n" + changes.join('\n');
    QVERIFY2(bridge->waitFor(question), qPrintable(bridge->events.join('\n')));
    if (answer == BridgeStandIn::AnswerOk) {
        QVERIFY(bridge->waitFor("svSettings"));
        QVERIFY(bridge->waitIdle());
        QCOMPARE(moduleCar(), quint16(1234));
        QVERIFY(moduleFlags()[1]);
    } else {
        QVERIFY(bridge->waitFor("settings", reads + 1));
        QVERIFY(bridge->waitIdle());
        QCOMPARE(module->settingsPage(), changed);
        QCOMPARE(bridge->count("svSettings"), 0);
        QCOMPARE(bridge->settingsChecked(), Flags(14, false));
    }
    // What the module held when the save came is kept, whatever was chosen.
    const QList<BackupStore::Entry> kept = backups();
    QVERIFY(std::any_of(kept.begin(), kept.end(), [&](const BackupStore::Entry& entry) {
        return BackupFile::read(entry.path).record.page == changed;
    }));
}

QTEST_MAIN(tst_HidWrapperSafety)
#include "tst_hidwrapper_safety.moc"
