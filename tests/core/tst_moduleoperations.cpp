#include "backupfile.h"
#include "backupformat.h"
#include "backupstore.h"
#include "checkedfirmware.h"
#include "datafolder.h"
#include "deviceinfo.h"
#include "firmwarefacts.h"
#include "firmwarelibrary.h"
#include "firmwaresent.h"
#include "firmwaretexts.h"
#include "journal.h"
#include "killedwrite.h"
#include "loader.h"
#include "moduleoperations.h"
#include "presetplan.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsreader.h"
#include "simbus.h"
#include "simmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The operations as a program without screens drives them: one Loader on the calling thread,
// a handle lent per call, the module's state kept across calls.
class tst_ModuleOperations : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveWithoutAReadReadsAndBacksUpFirst();
    void samePageIsKeptOnce();
    void nothingIsKeptOfAnUnidentifiedModule();
    void firmwareFileVerdicts_data();
    void firmwareFileVerdicts();
    void pageReadBeforeAFirmwareWrite_data();
    void pageReadBeforeAFirmwareWrite();
    void everyWriteStartsFromThePageTheModuleHoldsNow_data();
    void everyWriteStartsFromThePageTheModuleHoldsNow();
    void aPageChangedUnderThePanelIsNotWrittenOverUnasked();
    void aPresetOnAnErasedPageWritesThePageItsQuestionShowed();
    void aStopBeforeTheWriteWritesNothing_data();
    void aStopBeforeTheWriteWritesNothing();
    void aWriteCutOffIsToldByTheNextHolder();
    void firmwareReplacedAfterItsCheckIsNotWritten();
    void theApprovedBytesAreWrittenWhateverReplacesTheirFile_data();
    void theApprovedBytesAreWrittenWhateverReplacesTheirFile();
    void aCutWriteIsOfferedOnlyWithItsOwnBytes();
    void nothingIsWrittenWhenItsBackupCannotBeKept_data();
    void nothingIsWrittenWhenItsBackupCannotBeKept();
    void restoreOfAnotherModulesBackupIsRefused();
    void anotherModuleBehindTheConnectionHasItsOwnFlashSize_data();
    void anotherModuleBehindTheConnectionHasItsOwnFlashSize();
    void readsOnTheWayKeepTheirBackupsButNoLine();
    void refusalsRecordedWithTheirFile();
    void aFileWithoutCarDatabaseIsWrittenOnlyWhenAgreed_data();
    void aFileWithoutCarDatabaseIsWrittenOnlyWhenAgreed();
    void theVersionTheModuleReportsIsRecorded_data();
    void theVersionTheModuleReportsIsRecorded();
    void aWrittenFileIsInTheLibraryWithItsProgress();
    void newerFirmwareInTheLibrary();
    void aWriteCutByAnUnplugIsOfferedAgain();
    void aWriteCutByAKilledProgramIsOfferedAgain_data();
    void aWriteCutByAKilledProgramIsOfferedAgain();

private:
    ModuleOperations operations(ModuleOperations::Hooks hooks = {});
    // A new handle and a new connection's state; the module plugged in again first.
    void connectModule();
    void reconnect();
    QString writeFile(const QString& name, const QByteArray& bytes);
    QList<BackupStore::Entry> backups() const;
    // A file that brings its own car database: the write asks nothing about it.
    static QByteArray firmwareWithDatabase();

    std::unique_ptr<QTemporaryDir> data;
    std::shared_ptr<SimModule> module;
    hid_device* device = nullptr;
    std::unique_ptr<Loader> loader;
    ModuleState state;
};

using Failure = OperationOutcome::Failure;
using Flags = QList<bool>;

void tst_ModuleOperations::init()
{
    data = std::make_unique<QTemporaryDir>();
    QVERIFY(data->isValid());
    DataFolder::setPath(data->path());
    module = SimBus::instance().plugNew();
    module->setSettingsPage(ScenarioBuilder::settingsPage(101, Flags(14, false)));
    connectModule();
}

void tst_ModuleOperations::connectModule()
{
    device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    QVERIFY(device);
    QCOMPARE(hid_set_nonblocking(device, 1), 0);
    loader = std::make_unique<Loader>();
    state.forget();
}

void tst_ModuleOperations::cleanup()
{
    loader.reset();
    hid_close(device);
    SimBus::instance().unplugAll();
    module.reset();
    DataFolder::setPath(QString());
}

ModuleOperations tst_ModuleOperations::operations(ModuleOperations::Hooks hooks)
{
    return ModuleOperations(*loader, device, state, std::move(hooks));
}

QString tst_ModuleOperations::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(data->filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

void tst_ModuleOperations::reconnect()
{
    hid_close(device);
    SimBus::instance().plug(module);
    connectModule();
}

QByteArray tst_ModuleOperations::firmwareWithDatabase()
{
    return ScenarioBuilder::firmwareFile(
        { ScenarioBuilder::firmwareSection(2), ScenarioBuilder::carDatabaseSection() });
}

QList<BackupStore::Entry> tst_ModuleOperations::backups() const
{
    return BackupStore().list(state.identifier, state.serial);
}

void tst_ModuleOperations::saveWithoutAReadReadsAndBacksUpFirst()
{
    QVERIFY(operations().info().ok());
    const QByteArray before = module->settingsPage();
    module->clearLog();

    Flags on(14, false);
    on[3] = true;
    const OperationOutcome saved = operations().save(on, 2001);

    QVERIFY(saved.ok());
    QCOMPARE(saved.result().cmd, quint8(DoneSettingsSaved));
    // The page read (20 exchanges), then the write and its read-back (23).
    QCOMPARE(module->exchangeCount(), 43);
    const QByteArray after = module->settingsPage();
    QCOMPARE(SettingsBlock::carNumber(reinterpret_cast<const quint8*>(after.constData())),
        quint16(2001));
    QVERIFY(SettingsBlock::isOn(reinterpret_cast<const quint8*>(after.constData()), 3));
    // Everything beyond the car and the flags is the module's own, kept as it was.
    QCOMPARE(after.mid(17, 1003), before.mid(17, 1003));
    QCOMPARE(BackupFile::read(saved.backupPath).record.page, before);
    QCOMPARE(state.page, after);
    // Information, then the save's line before the write and its line after, one id for both.
    const QList<JournalEntry> journal = Journal().read().entries;
    QCOMPARE(journal.size(), 3);
    QCOMPARE(journal[1].operation, JournalEntry::Operation::SettingsSave);
    QCOMPARE(journal[1].stage, JournalEntry::Stage::Started);
    QCOMPARE(journal[1].backupPath, saved.backupPath);
    QVERIFY(!journal[1].id.isEmpty());
    QCOMPARE(journal[2].id, journal[1].id);
    QCOMPARE(journal[2].stage, JournalEntry::Stage::Ended);
    QCOMPARE(journal[2].backupPath, saved.backupPath);
    QVERIFY(journal[2].succeeded);
    QCOMPARE(Journal::history(journal).size(), 2);
}

void tst_ModuleOperations::samePageIsKeptOnce()
{
    QVERIFY(operations().info().ok());
    const OperationOutcome first = operations().readSettings(SettingsReader::ReadSettingsOnly);
    const OperationOutcome second = operations().readSettings(SettingsReader::ReadSettingsOnly);
    QVERIFY(first.ok() && second.ok());
    QCOMPARE(backups().size(), 1);
    QCOMPARE(second.backupPath, first.backupPath);
    QCOMPARE(Journal().read().entries.size(), 3);
}

// Backups are filed by the module's identifier and serial number: none without them.
void tst_ModuleOperations::nothingIsKeptOfAnUnidentifiedModule()
{
    const OperationOutcome read = operations().readSettings(SettingsReader::ReadSettingsOnly);
    QVERIFY(read.ok());
    QVERIFY(read.backupPath.isEmpty());
    QVERIFY(
        !QDir(BackupStore::defaultRoot()).exists() || QDir(BackupStore::defaultRoot()).isEmpty());
    QCOMPARE(state.page, module->settingsPage());
}

void tst_ModuleOperations::firmwareFileVerdicts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("title");
    QTest::newRow("for this module") << "good" << int(Failure::None) << QString();
    QTest::newRow("CRC-32 does not match")
        << "crc" << int(Failure::FileRefused) << SessionTexts::badCrcTitle();
    QTest::newRow("another device")
        << "other" << int(Failure::FileRefused) << SessionTexts::otherDeviceTitle();
    QTest::newRow("missing") << "missing" << int(Failure::FileRefused)
                             << SessionTexts::badCrcTitle();
    QTest::newRow("malformed, CRC-32 right")
        << "malformed" << int(Failure::FileRefused) << SessionTexts::errorTitle();
}

void tst_ModuleOperations::firmwareFileVerdicts()
{
    QFETCH(QString, kind);
    QFETCH(int, failure);
    QFETCH(QString, title);
    QVERIFY(operations().info().ok());
    const QByteArray good = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) });
    QString path = data->filePath("absent.bin");
    if (kind == "good") {
        path = writeFile("good.bin", good);
    } else if (kind == "crc") {
        QByteArray damaged = good;
        damaged[40] = char(damaged[40] ^ 1);
        path = writeFile("crc.bin", damaged);
    } else if (kind == "other") {
        SimFirmwareSection other = ScenarioBuilder::firmwareSection(1);
        other.devID = QByteArray("S\x12\x34\x56", 4);
        path = writeFile("other.bin", ScenarioBuilder::firmwareFile({ other }));
    } else if (kind == "malformed") {
        path
            = writeFile("malformed.bin", ScenarioBuilder::withCrc32Trailer(QByteArray(16, '\x01')));
    }
    module->clearLog();

    const OperationOutcome loaded = operations().loadFirmware(CheckedFirmware::read(path));

    QCOMPARE(int(loaded.failure), failure);
    QCOMPARE(loaded.title, title);
    QCOMPARE(module->exchangeCount(), 0);
}

void tst_ModuleOperations::pageReadBeforeAFirmwareWrite_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("answer"); // to the question of a write without a backup
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("noBackup");
    QTest::addColumn<bool>("asked");
    // A module that refuses its settings area has no page to give: that is how an empty
    // module is brought back, once the user agrees.
    QTest::newRow("area refused, user agrees") << "refused" << true << true << true << true;
    QTest::newRow("area refused, user declines") << "refused" << false << false << true << true;
    QTest::newRow("erased page, user agrees") << "erased" << true << true << true << true;
    // A read that merely failed is not "no page": the module is left as it is.
    QTest::newRow("read requests never sent") << "unsent" << true << false << false << false;
    QTest::newRow("no answer, twice") << "noanswer2" << true << false << false << false;
    // One lost answer is tried again, and the backup is taken.
    QTest::newRow("one answer lost") << "noanswer1" << true << true << false << false;
    QTest::newRow("one bad CRC") << "crc1" << true << true << false << false;
}

void tst_ModuleOperations::pageReadBeforeAFirmwareWrite()
{
    QFETCH(QString, fault);
    QFETCH(bool, answer);
    QFETCH(bool, written);
    QFETCH(bool, noBackup);
    QFETCH(bool, asked);
    QVERIFY(operations().info().ok());
    const QString file = writeFile("good.bin", firmwareWithDatabase());
    module->clearLog();
    // The page read's exchanges: open the area, the reads, close it.
    const int firstRead = 1;
    if (fault == "refused")
        module->setAreaRejected(AreaSettings, true);
    else if (fault == "erased")
        module->setSettingsPage(QByteArray(1024, char(0xFF)));
    else if (fault == "unsent")
        module->failWritesOf(CmdRead);
    else if (fault == "noanswer1")
        module->injectFault(firstRead, SimFault::NoAnswer);
    else if (fault == "crc1")
        module->injectFault(firstRead, SimFault::BadCrc);
    else if (fault == "noanswer2")
        for (int exchange = 0; exchange < 8; ++exchange)
            module->injectFault(exchange, SimFault::NoAnswer);
    const int erases = module->eraseCount();
    QStringList questions;
    ModuleOperations::Hooks hooks;
    hooks.confirm = [&](const QString& text, const QString&) {
        questions << text;
        return answer;
    };

    const OperationOutcome outcome = operations(hooks).writeFirmware(CheckedFirmware::read(file));

    QCOMPARE(outcome.ok(), written);
    QCOMPARE(module->eraseCount(), erases + (written ? 1 : 0));
    QCOMPARE(outcome.noBackup, noBackup);
    QCOMPARE(questions, asked ? QStringList { SessionTexts::noBackupTitle() } : QStringList());
    QCOMPARE(outcome.backupPath.isEmpty(), noBackup || !written);
    if (!written && !asked)
        QCOMPARE(outcome.failure, Failure::Module);
    const JournalEntry entry = Journal().read().entries.last();
    QCOMPARE(entry.operation, JournalEntry::Operation::FirmwareWrite);
    QCOMPARE(entry.noBackup, noBackup);
    QCOMPARE(entry.succeeded, written);
    QCOMPARE(entry.firmwareFile, QStringLiteral("good.bin"));
}

void tst_ModuleOperations::everyWriteStartsFromThePageTheModuleHoldsNow_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("settings save") << "save";
    QTest::newRow("restore") << "restore";
    QTest::newRow("firmware write") << "firmware";
}

// The page was read in an earlier command session; another program (the command line) changed
// the module since. The backup taken before the write holds what the module had, and a save
// starts from that page, not from the one read earlier.
void tst_ModuleOperations::everyWriteStartsFromThePageTheModuleHoldsNow()
{
    QFETCH(QString, operation);
    QVERIFY(operations().info().ok());
    QVERIFY(operations().readSettings(SettingsReader::ReadSettingsOnly).ok());
    QByteArray changed = ScenarioBuilder::settingsPage(2001, Flags(14, true));
    changed[100] = 'X';
    SettingsBlock::seal(reinterpret_cast<quint8*>(changed.data()));
    module->setSettingsPage(changed);
    const QString file = writeFile("good.bin", firmwareWithDatabase());
    const BackupRecord backup
        = operations().backupOf(ScenarioBuilder::settingsPage(101, Flags(14, false)));

    OperationOutcome outcome;
    if (operation == "save")
        outcome = operations().save(Flags(14, false), 101);
    else if (operation == "restore")
        outcome = operations().restore(backup);
    else
        outcome = operations().writeFirmware(CheckedFirmware::read(file));

    QVERIFY2(outcome.ok(), qPrintable(outcome.errorLine()));
    QCOMPARE(BackupFile::read(outcome.backupPath).record.page, changed);
    if (operation != "firmware")
        QCOMPARE(module->settingsPage().at(100), 'X');
}

// The programmer's panel was built from one page; by the save, the module holds another. Nothing
// is written over it unasked; the backup holds what the module had.
// An erased page holds the defaults a page written anew starts from: the question names the
// parking brake, which the car does not offer, with the value the module will really have (and no
// "now" the erased page does not hold), and
// the module receives the very page the question was computed from.
void tst_ModuleOperations::aPresetOnAnErasedPageWritesThePageItsQuestionShowed()
{
    module->setSettingsPage(QByteArray(SettingsBlock::Size, char(0xFF)));
    QVERIFY(operations().info().ok());
    QVERIFY(operations().readSettings(SettingsReader::ReadSettingsOnly).ok());
    Preset preset;
    preset.name = QStringLiteral("Газель");
    preset.carNumber = 102;
    preset.carName = QStringLiteral("ГАЗель Next");
    preset.settings = Flags(14, false);
    // Doors and engine running offered; the parking brake (setting 1) is not.
    const PresetPlan plan = PresetPlan::onPage(preset, state.page, CarOffer { { 2, 9 }, { 1 } });
    // Nothing on an erased page to compare with: the question names what the page will hold.
    QVERIFY(plan.changesText().contains(
        QStringLiteral("Стояночный тормоз: вкл. (автомобиль не поддерживает)")));
    QVERIFY(plan.leftOutText().contains(QStringLiteral("«Стояночный тормоз» (вкл.)")));

    ModuleOperations::Hooks hooks;
    hooks.withoutBackup = [](const QString&, const QString&) { return true; };
    const OperationOutcome saved = operations(hooks).savePage(plan.page(), state.page);

    QVERIFY2(saved.ok(), qPrintable(saved.errorLine()));
    QCOMPARE(module->settingsPage(), plan.page());
    QVERIFY(SettingsBlock::isIntact(module->settingsPage()));
}

void tst_ModuleOperations::aPageChangedUnderThePanelIsNotWrittenOverUnasked()
{
    QVERIFY(operations().info().ok());
    QVERIFY(operations().readSettings(SettingsReader::ReadSettingsOnly).ok());
    const QByteArray panel = state.page;
    const QByteArray changed = ScenarioBuilder::settingsPage(2001, Flags(14, true));
    module->setSettingsPage(changed);
    for (const bool answer : { false, true }) {
        QStringList questions;
        ModuleOperations::Hooks hooks;
        hooks.confirm = [&](const QString& text, const QString&) {
            questions << text;
            return answer;
        };

        const OperationOutcome saved = operations(hooks).save(Flags(14, false), 101, panel);

        QCOMPARE(questions, QStringList { SessionTexts::pageChangedTitle() });
        QCOMPARE(BackupFile::read(saved.backupPath).record.page, changed);
        if (!answer) {
            QCOMPARE(saved.failure, Failure::PageChanged);
            QCOMPARE(module->settingsPage(), changed);
        } else {
            QVERIFY(saved.ok());
            QCOMPARE(SettingsBlock::carNumber(
                         reinterpret_cast<const quint8*>(module->settingsPage().constData())),
                quint16(101));
        }
    }
    // The page it was built from is the module's: nothing to ask.
    QStringList questions;
    ModuleOperations::Hooks hooks;
    hooks.confirm = [&](const QString& text, const QString&) {
        questions << text;
        return false;
    };
    QVERIFY(operations(hooks).save(Flags(14, true), 101, module->settingsPage()).ok());
    QVERIFY(questions.isEmpty());
}

void tst_ModuleOperations::aStopBeforeTheWriteWritesNothing_data()
{
    everyWriteStartsFromThePageTheModuleHoldsNow_data();
}

// Ctrl+C on the command line while the page was read: the write never starts, and the journal
// has no line saying it did.
void tst_ModuleOperations::aStopBeforeTheWriteWritesNothing()
{
    QFETCH(QString, operation);
    QVERIFY(operations().info().ok());
    const QString file = writeFile("good.bin", firmwareWithDatabase());
    const BackupRecord backup
        = operations().backupOf(ScenarioBuilder::settingsPage(2001, Flags(14, true)));
    const QByteArray page = module->settingsPage();
    const int erases = module->eraseCount();
    ModuleOperations::Hooks hooks;
    hooks.cancelled = [] { return true; };

    OperationOutcome outcome;
    if (operation == "save")
        outcome = operations(hooks).save(Flags(14, true), 2001);
    else if (operation == "restore")
        outcome = operations(hooks).restore(backup);
    else
        outcome = operations(hooks).writeFirmware(CheckedFirmware::read(file));

    QCOMPARE(outcome.failure, Failure::Interrupted);
    QCOMPARE(module->settingsPage(), page);
    QCOMPARE(module->eraseCount(), erases);
    for (const JournalEntry& entry : Journal().read().entries)
        QVERIFY(entry.stage != JournalEntry::Stage::Started);
    QVERIFY(!Journal().read().entries.last().succeeded);
}

// A program that died in the middle of a write left its start line alone. The next one to hold
// the module is told once, with the file and the backup, and closes the line for good.
void tst_ModuleOperations::aWriteCutOffIsToldByTheNextHolder()
{
    QVERIFY(operations().info().ok());
    JournalEntry started;
    started.time = QDateTime::currentDateTimeUtc();
    started.operation = JournalEntry::Operation::FirmwareWrite;
    started.identifier = state.identifier;
    started.serial = state.serial;
    started.firmwareFile = QStringLiteral("new.bin");
    started.backupPath = QStringLiteral("/backups/before.json");
    started.id = Journal::newId();
    started.stage = JournalEntry::Stage::Started;
    JournalEntry otherModule = started;
    otherModule.serial = QStringLiteral("another");
    otherModule.id = Journal::newId();
    QVERIFY(Journal().append(started));
    QVERIFY(Journal().append(otherModule));

    const OperationOutcome first = operations().info();
    const OperationOutcome second = operations().info();

    QCOMPARE(first.interrupted.size(), 1);
    QCOMPARE(first.interrupted[0].id, started.id);
    QCOMPARE(first.interrupted[0].firmwareFile, started.firmwareFile);
    QCOMPARE(first.interrupted[0].backupPath, started.backupPath);
    QVERIFY(second.interrupted.isEmpty());
    int closed = 0;
    for (const JournalEntry& entry : Journal::history(Journal().read().entries)) {
        if (entry.id == started.id || entry.id == otherModule.id) {
            QCOMPARE(entry.stage, JournalEntry::Stage::Interrupted);
            ++closed;
        }
    }
    QCOMPARE(closed, 2);
    QCOMPARE(Journal().unfinished(otherModule.identifier, otherModule.serial).size(), 1);
}

// Bytes handed over for writing are judged again against the module, before the module is asked
// anything: another device's are never written, whoever approved them.
void tst_ModuleOperations::firmwareReplacedAfterItsCheckIsNotWritten()
{
    QVERIFY(operations().info().ok());
    const QString file = writeFile(
        "chosen.bin", ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) }));
    QVERIFY(operations().loadFirmware(CheckedFirmware::read(file)).ok());
    SimFirmwareSection other = ScenarioBuilder::firmwareSection(2);
    other.devID = QByteArray("S\x12\x34\x56", 4);
    QCOMPARE(writeFile("chosen.bin", ScenarioBuilder::firmwareFile({ other })), file);
    const int erases = module->eraseCount();
    const int entries = Journal().read().entries.size();
    module->clearLog();

    const OperationOutcome written = operations().writeFirmware(CheckedFirmware::read(file));

    QCOMPARE(written.failure, Failure::FileRefused);
    QCOMPARE(written.title, SessionTexts::otherDeviceTitle());
    QCOMPARE(module->eraseCount(), erases);
    QCOMPARE(module->exchangeCount(), 0);
    // Nothing was done to the module, so the journal has nothing to say, as for a file refused
    // when it is chosen.
    QCOMPARE(Journal().read().entries.size(), entries);
}

namespace {

// A build of the same identifier and version whose blocks differ from the approved one's.
QByteArray otherBuild(int blocks)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.records[0].data[7] = char(section.records[0].data[7] ^ 0x5A);
    return ScenarioBuilder::firmwareFile({ section });
}

QByteArray otherDevice(int blocks)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.devID = QByteArray("S\x12\x34\x56", 4);
    return ScenarioBuilder::firmwareFile({ section });
}

bool replaceFile(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

} // namespace

void tst_ModuleOperations::theApprovedBytesAreWrittenWhateverReplacesTheirFile_data()
{
    QTest::addColumn<bool>("libraryCopy"); // what is replaced: the chosen file or its copy
    QTest::addColumn<QByteArray>("replacement"); // empty: removed
    for (const bool library : { false, true }) {
        const char* what = library ? "library copy" : "file";
        QTest::addRow("%s: another device's firmware", what) << library << otherDevice(6);
        QTest::addRow("%s: another build, same version", what) << library << otherBuild(6);
        QTest::addRow("%s: damaged", what) << library << QByteArray(6000, char(0x33));
        QTest::addRow("%s: removed", what) << library << QByteArray();
    }
}

// Approved, then replaced on disk at every step up to the last block: before the write, at the
// car-database and backup questions, and at every request the module receives (the page read,
// the erase, each block). The module receives the approved blocks, and the journal names the
// approved bytes.
void tst_ModuleOperations::theApprovedBytesAreWrittenWhateverReplacesTheirFile()
{
    QFETCH(bool, libraryCopy);
    QFETCH(QByteArray, replacement);
    QVERIFY(operations().info().ok());
    const SimFirmwareSection approvedSection = ScenarioBuilder::firmwareSection(6);
    const QByteArray approvedBytes = ScenarioBuilder::firmwareFile({ approvedSection });
    const QString file = writeFile("chosen.bin", approvedBytes);
    const CheckedFirmware approved = CheckedFirmware::read(file);
    QVERIFY(operations().loadFirmware(approved).ok());
    const QString kept = FirmwareLibrary().keep(approved).path;
    QVERIFY(!kept.isEmpty());
    const QString target = libraryCopy ? kept : file;
    int replaced = 0;
    const auto replace = [&] { replaced += replaceFile(target, replacement) ? 1 : 0; };
    replace();
    module->setRequestObserver([&](const SimRequest&) { replace(); });
    ModuleOperations::Hooks hooks;
    hooks.confirm = [&](const QString&, const QString&) {
        replace();
        return true;
    };
    hooks.progress = [&](quint8, qint32) { replace(); };
    module->clearLog();

    const OperationOutcome written = operations(hooks).writeFirmware(approved);
    module->setRequestObserver({});

    QVERIFY2(written.ok(), qPrintable(written.errorLine()));
    QVERIFY(replaced > 6);
    QCOMPARE(firmwareBlocksSent(*module), firmwareBlocksOf(approvedSection));
    QCOMPARE(module->area(approvedSection.area).size(), 6 * 1024);
    const JournalEntry last = lastFirmwareWrite();
    QVERIFY(last.succeeded);
    QCOMPARE(last.firmwareSha256, approved.sha256());
    QCOMPARE(last.firmwareSha256, FirmwareFacts::ofBytes(approvedBytes).sha256);
    QCOMPARE(last.blocksWritten, std::optional<quint32>(6));
}

// A write cut off is offered again only with the bytes it was writing. A library copy replaced
// by another build of the same size, with its modification time put back (as file-sync tools
// keep it), is read, found other, and not offered; the text names the file and its content.
void tst_ModuleOperations::aCutWriteIsOfferedOnlyWithItsOwnBytes()
{
    QVERIFY(operations().info().ok());
    const QString file = writeFile("cut.bin",
        ScenarioBuilder::firmwareFile(
            { ScenarioBuilder::firmwareSection(40), ScenarioBuilder::carDatabaseSection() }));
    const CheckedFirmware approved = CheckedFirmware::read(file);
    ModuleOperations::Hooks hooks;
    int reports = 0;
    hooks.progress = [&](quint8, qint32) {
        if (++reports == 10)
            SimBus::instance().unplug(module);
    };
    QCOMPARE(operations(hooks).writeFirmware(approved).failure, Failure::Module);
    QVERIFY(QFile::remove(file));
    const QString kept = FirmwareLibrary().keep(approved).path;
    QVERIFY(!FirmwareLibrary().files().isEmpty()); // the library's cache knows the copy now
    QFile copy(kept);
    QVERIFY(copy.open(QIODevice::ReadWrite));
    const QDateTime modified = copy.fileTime(QFileDevice::FileModificationTime);
    QByteArray other = copy.readAll();
    const QByteArray rebuilt = ScenarioBuilder::firmwareFile(
        { [] {
             SimFirmwareSection section = ScenarioBuilder::firmwareSection(40);
             section.records[3].data[0] = char(section.records[3].data[0] ^ 0x01);
             return section;
         }(),
            ScenarioBuilder::carDatabaseSection() });
    QCOMPARE(rebuilt.size(), other.size());
    QVERIFY(copy.seek(0) && copy.write(rebuilt) == rebuilt.size());
    QVERIFY(copy.setFileTime(modified, QFileDevice::FileModificationTime));
    copy.close();

    reconnect();
    const OperationOutcome identified = operations().info();

    QVERIFY(identified.recovery);
    QCOMPARE(identified.recovery->write.firmwareSha256, approved.sha256());
    QVERIFY(!identified.recovery->file);
    const QString missing
        = FirmwareTexts::recoveryFileMissing(identified.recovery->write.firmwareFile,
            QString::fromLatin1(identified.recovery->write.firmwareSha256));
    QVERIFY(
        missing.contains("cut.bin") && missing.contains(QString::fromLatin1(approved.sha256())));

    // The approved bytes back under another name in the library: found by their content.
    QVERIFY(replaceFile(FirmwareLibrary().store() + "/elsewhere.bin", approved.bytes()));
    const OperationOutcome again = operations().info();
    QVERIFY(again.recovery && again.recovery->file);
    QCOMPARE(again.recovery->file->bytes(), approved.bytes());
}

void tst_ModuleOperations::nothingIsWrittenWhenItsBackupCannotBeKept_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("journal"); // the journal is what cannot be written, not the backup
    for (const bool journal : { false, true }) {
        const char* what = journal ? "journal" : "backup";
        QTest::addRow("settings save, %s", what) << "save" << journal;
        QTest::addRow("restore, %s", what) << "restore" << journal;
        QTest::addRow("firmware write, %s", what) << "firmware" << journal;
    }
}

// The module gives its page, but the backups' folder cannot take it (a full disk, a folder left
// to another user): the page would be written over with no copy of it anywhere. The same when
// the journal's line before the write cannot be written: a write cut off would pass unseen.
void tst_ModuleOperations::nothingIsWrittenWhenItsBackupCannotBeKept()
{
    QFETCH(QString, operation);
    QFETCH(bool, journal);
    QVERIFY(operations().info().ok());
    const QString file = writeFile("good.bin", firmwareWithDatabase());
    const BackupRecord backup
        = operations().backupOf(ScenarioBuilder::settingsPage(2001, Flags(14, true)));
    if (journal) {
        // A folder where this machine's journal was: the next line cannot go anywhere.
        QFile::remove(Journal::defaultPath());
        QVERIFY(QDir().mkpath(Journal::defaultPath()));
    } else
        QVERIFY(!writeFile("backups", "a file where the folder would be").isEmpty());
    const QByteArray page = module->settingsPage();
    const int erases = module->eraseCount();

    OperationOutcome outcome;
    if (operation == "save")
        outcome = operations().save(Flags(14, true), 2001);
    else if (operation == "restore")
        outcome = operations().restore(backup);
    else
        outcome = operations().writeFirmware(CheckedFirmware::read(file));

    QVERIFY(!outcome.ok());
    QCOMPARE(module->settingsPage(), page);
    QCOMPARE(module->eraseCount(), erases);
    if (journal) {
        QCOMPARE(outcome.failure, Failure::JournalNotKept);
        QCOMPARE(BackupFile::read(outcome.backupPath).record.page, page);
        return;
    }
    QVERIFY(outcome.backupPath.isEmpty());
    QVERIFY2(outcome.errorLine().contains(BackupFormat::problemText(BackupProblem::CannotWrite)),
        qPrintable(outcome.errorLine()));
    const JournalEntry entry = Journal().read().entries.last();
    QVERIFY(!entry.succeeded);
    QCOMPARE(entry.errors, QStringList { outcome.errorLine() });
}

void tst_ModuleOperations::restoreOfAnotherModulesBackupIsRefused()
{
    QVERIFY(operations().info().ok());
    BackupRecord backup
        = operations().backupOf(ScenarioBuilder::settingsPage(2001, Flags(14, true)));
    backup.identifier = QStringLiteral("Z-0000-0000");
    module->clearLog();

    const OperationOutcome restored = operations().restore(backup);

    QCOMPARE(restored.failure, Failure::OtherDevice);
    QVERIFY(restored.warning);
    QCOMPARE(module->exchangeCount(), 0);
    QVERIFY(!Journal().read().entries.last().succeeded);
}

void tst_ModuleOperations::anotherModuleBehindTheConnectionHasItsOwnFlashSize_data()
{
    QTest::addColumn<quint32>("earlier");
    QTest::addColumn<quint32>("now");
    QTest::newRow("a 4 MB module after a 2 MB one")
        << Protocol::OuterFlashSmall << Protocol::OuterFlashLarge;
    QTest::newRow("a 2 MB module after a 4 MB one")
        << Protocol::OuterFlashLarge << Protocol::OuterFlashSmall;
}

// The information query finds another module than the one the state knows: what was learnt of
// the last one goes, but not what the query has just found of this one. A later session's worker
// reads the car database over the size the state holds.
void tst_ModuleOperations::anotherModuleBehindTheConnectionHasItsOwnFlashSize()
{
    QFETCH(quint32, earlier);
    QFETCH(quint32, now);
    state.identifier = QStringLiteral("Z-0000-0000");
    state.serial = QStringLiteral("earlier");
    state.outerFlashSize = earlier;
    module->setOuterFlashSize(now);
    ScenarioBuilder::installCarDatabase(*module, ScenarioBuilder::sampleCarDatabase(1));

    QVERIFY(operations().info().ok());

    QVERIFY(state.serial != QStringLiteral("earlier"));
    QCOMPARE(state.outerFlashSize, now);
}

// A program that reads a module on its way to a write keeps the page's backup but leaves the
// journal to the write; a read that fails is journalled all the same.
void tst_ModuleOperations::readsOnTheWayKeepTheirBackupsButNoLine()
{
    ModuleOperations quiet = operations();
    quiet.setJournalReads(false);
    QVERIFY(quiet.info().ok());
    const OperationOutcome read = quiet.readSettings(SettingsReader::ReadSettingsOnly);
    QVERIFY(read.ok());
    QVERIFY(!read.backupPath.isEmpty());
    QCOMPARE(backups().size(), 1);
    QVERIFY(Journal().read().entries.isEmpty());

    module->injectFault(module->exchangeCount(), SimFault::NoAnswer);
    QVERIFY(!quiet.readSettings(SettingsReader::ReadSettingsOnly).ok());
    const QList<JournalEntry> lines = Journal().read().entries;
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].operation, JournalEntry::Operation::SettingsRead);
    QVERIFY(!lines[0].succeeded && !lines[0].refused);
}

// What the caller refused or made beyond the operations is journalled with its file and the page
// the module holds; a restore refused names the file it came from.
void tst_ModuleOperations::refusalsRecordedWithTheirFile()
{
    ModuleOperations ops = operations();
    QVERIFY(ops.info().ok());
    QVERIFY(ops.readSettings(SettingsReader::ReadSettingsOnly).ok());
    const QString firmware = writeFile(
        "fw.bin", ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) }));
    OperationOutcome declined;
    declined.failure = Failure::Declined;
    declined.text = QStringLiteral("Прошивка не записана.");
    ops.record(JournalEntry::Operation::FirmwareWrite, declined, firmware);
    JournalEntry entry = Journal().read().entries.last();
    QCOMPARE(entry.operation, JournalEntry::Operation::FirmwareWrite);
    QVERIFY(entry.refused && !entry.succeeded && entry.id.isEmpty());
    QCOMPARE(entry.firmwareFile, QStringLiteral("fw.bin"));
    QVERIFY(entry.firmwareCrc.has_value());
    QCOMPARE(entry.errors, QStringList { "Прошивка не записана." });
    QCOMPARE(entry.carBefore->number, quint16(101));

    const QString damaged = writeFile("copy.json", "{ not a backup");
    QVERIFY(!ops.restoreFile(damaged).ok());
    entry = Journal().read().entries.last();
    QCOMPARE(entry.operation, JournalEntry::Operation::Restore);
    QVERIFY(entry.refused);
    QCOMPARE(entry.restoredFrom, damaged);
}

void tst_ModuleOperations::aFileWithoutCarDatabaseIsWrittenOnlyWhenAgreed_data()
{
    QTest::addColumn<bool>("database"); // the file brings one
    QTest::addColumn<bool>("answer");
    QTest::newRow("file with a car database: nothing asked") << true << false;
    QTest::newRow("without one, agreed") << false << true;
    QTest::newRow("without one, declined") << false << false;
}

// The erase before every write clears the outer flash, where the car database lives.
void tst_ModuleOperations::aFileWithoutCarDatabaseIsWrittenOnlyWhenAgreed()
{
    QFETCH(bool, database);
    QFETCH(bool, answer);
    ScenarioBuilder::installCarDatabase(*module, ScenarioBuilder::sampleCarDatabase(1));
    QVERIFY(operations().info().ok());
    const QString file = writeFile("new.bin",
        database ? firmwareWithDatabase()
                 : ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) }));
    const QByteArray flash = module->readOuterFlash(0, 0x4000);
    QStringList questions;
    ModuleOperations::Hooks hooks;
    hooks.withoutCarDatabase = [&](const QString& text, const QString& infText) {
        questions << text + " | " + infText;
        return answer;
    };

    const OperationOutcome outcome = operations(hooks).writeFirmware(CheckedFirmware::read(file));

    const bool written = database || answer;
    QCOMPARE(questions.size(), database ? 0 : 1);
    if (!database) {
        QCOMPARE(questions[0],
            FirmwareTexts::noCarDatabaseTitle() + " | "
                + FirmwareTexts::noCarDatabaseText("new.bin"));
    }
    QCOMPARE(outcome.ok(), written);
    QCOMPARE(module->eraseCount(), written ? 1 : 0);
    QCOMPARE(module->readOuterFlash(0, 0x4000) == flash, !written);
    if (!written) {
        QCOMPARE(outcome.failure, Failure::Declined);
        for (const JournalEntry& entry : Journal().read().entries)
            QVERIFY(entry.stage != JournalEntry::Stage::Started);
    }
}

void tst_ModuleOperations::theVersionTheModuleReportsIsRecorded_data()
{
    QTest::addColumn<quint32>("runs"); // the revision the module runs once written
    QTest::newRow("the file's version") << 35u;
    QTest::newRow("another version") << 34u;
}

// The module is asked after the write: the journal keeps what it said, and a version other than
// the file's fails the write with a warning, not a success.
void tst_ModuleOperations::theVersionTheModuleReportsIsRecorded()
{
    QFETCH(quint32, runs);
    QVERIFY(operations().info().ok());
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(3);
    ScenarioBuilder::stampVersion(section, 1, 2, runs);
    const QString file = writeFile("file-1.02.0035.bin",
        ScenarioBuilder::firmwareFile({ section, ScenarioBuilder::carDatabaseSection() }));

    const OperationOutcome outcome = operations().writeFirmware(CheckedFirmware::read(file));

    const QString reported = DeviceInfo::versionText(1, 2, runs);
    QCOMPARE(outcome.versionAfter, reported);
    QCOMPARE(state.firmwareVersion, reported);
    QCOMPARE(outcome.versionMatches, std::optional<bool>(runs == 35));
    const JournalEntry end = Journal().read().entries.last();
    QCOMPARE(end.firmwareAfter, reported);
    QCOMPARE(end.firmwareFileVersion, QStringLiteral("1.02.0035"));
    QCOMPARE(end.firmwareBefore, QStringLiteral("1.02.0034"));
    if (runs == 35) {
        QVERIFY(outcome.ok());
        QVERIFY(end.succeeded);
    } else {
        QCOMPARE(outcome.failure, Failure::Verify);
        QVERIFY(outcome.warning);
        QCOMPARE(outcome.title, FirmwareTexts::versionMismatchTitle());
        QCOMPARE(outcome.text, FirmwareTexts::versionMismatchText("1.02.0035", "1.02.0034"));
        QVERIFY(!end.succeeded);
        QCOMPARE(end.errors, QStringList { outcome.errorLine() });
        // Every block went in: no cut write to offer again.
        QVERIFY(!operations().info().recovery);
    }
}

void tst_ModuleOperations::aWrittenFileIsInTheLibraryWithItsProgress()
{
    QVERIFY(operations().info().ok());
    const QString file = writeFile("chosen name.bin",
        ScenarioBuilder::firmwareFile(
            { ScenarioBuilder::firmwareSection(29), ScenarioBuilder::carDatabaseSection() }));
    const FirmwareFacts facts = FirmwareFacts::of(file);

    QVERIFY(operations().writeFirmware(CheckedFirmware::read(file)).ok());

    const QList<FirmwareFacts> kept = FirmwareLibrary().files();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0].sha256, facts.sha256);
    QCOMPARE(QFileInfo(kept[0].path).absolutePath(), FirmwareLibrary::defaultStore());
    QList<quint32> marks;
    JournalEntry end;
    for (const JournalEntry& line : Journal().read().entries) {
        if (line.stage == JournalEntry::Stage::Progress)
            marks << *line.blocksWritten;
        if (line.operation == JournalEntry::Operation::FirmwareWrite)
            end = line;
    }
    // A mark at each tenth of the 30 blocks, short of the end; the end line counts them all.
    QCOMPARE(marks, (QList<quint32> { 3, 6, 9, 12, 15, 18, 21, 24, 27 }));
    QCOMPARE(end.blocksWritten, std::optional<quint32>(30));
    QCOMPARE(end.blocksTotal, std::optional<quint32>(30));
    QCOMPARE(end.firmwareSha256, facts.sha256);
}

void tst_ModuleOperations::newerFirmwareInTheLibrary()
{
    QVERIFY(!operations().newerFirmware()); // nothing before the module is identified
    QVERIFY(operations().info().ok());
    QVERIFY(!operations().newerFirmware());
    const QString file = writeFile("new.bin", firmwareWithDatabase());
    QVERIFY(operations().loadFirmware(CheckedFirmware::read(file)).ok()); // a file checked is kept

    const std::optional<FirmwareFacts> newer = operations().newerFirmware();
    QVERIFY(newer);
    QCOMPARE(newer->version.text(), QStringLiteral("1.02.0035"));
    QVERIFY(operations().writeFirmware(CheckedFirmware::read(file)).ok());
    QVERIFY(!operations().newerFirmware());
}

// The module leaves the bus at block 100 of 256: the write ends failed with 99 blocks in, and
// the module holds no working firmware. Plugged in again, it is known by its serial number,
// the write is offered again with its file from the library, and written whole it is over.
void tst_ModuleOperations::aWriteCutByAnUnplugIsOfferedAgain()
{
    QVERIFY(operations().info().ok());
    const QString file = writeFile(
        "big.bin", ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(256) }));
    const QByteArray sha256 = FirmwareFacts::of(file).sha256;
    int reports = 0;
    ModuleOperations::Hooks hooks;
    hooks.confirm = [](const QString&, const QString&) { return true; };
    hooks.progress = [&](quint8, qint32) {
        if (++reports == 100) // the 99th block acknowledged
            SimBus::instance().unplug(module);
    };

    const OperationOutcome cut = operations(hooks).writeFirmware(CheckedFirmware::read(file));

    QCOMPARE(cut.failure, Failure::Module);
    QVERIFY(QFile::remove(file)); // only the library's copy is left
    reconnect();
    const OperationOutcome identified = operations().info();
    QVERIFY(identified.ok());
    QCOMPARE(state.firmwareVersion, QStringLiteral("0.00.0000"));
    QVERIFY(identified.recovery);
    const FirmwareRecovery& recovery = *identified.recovery;
    QVERIFY(recovery.ended());
    QCOMPARE(recovery.write.firmwareFile, QStringLiteral("big.bin"));
    QCOMPARE(recovery.version(), QStringLiteral("1.02.0035"));
    QCOMPARE(recovery.write.blocksWritten, std::optional<quint32>(99));
    QCOMPARE(recovery.write.blocksTotal, std::optional<quint32>(256));
    QVERIFY(recovery.file);
    QCOMPARE(recovery.file->sha256(), sha256);

    ModuleOperations::Hooks yes;
    yes.confirm = [](const QString&, const QString&) { return true; };
    const OperationOutcome again = operations(yes).writeFirmware(*recovery.file);
    QVERIFY2(again.ok(), qPrintable(again.errorLine()));
    QCOMPARE(again.versionAfter, QStringLiteral("1.02.0035"));
    QVERIFY(!operations().info().recovery);
}

void tst_ModuleOperations::aWriteCutByAKilledProgramIsOfferedAgain_data()
{
    QTest::addColumn<bool>("inLibrary");
    QTest::newRow("file in the library") << true;
    QTest::newRow("file gone from the library") << false;
}

// A program killed during the write left its start line and progress lines; the next holder
// closes the write and offers it again, telling how far it is known to have got.
void tst_ModuleOperations::aWriteCutByAKilledProgramIsOfferedAgain()
{
    QFETCH(bool, inLibrary);
    QVERIFY(operations().info().ok());
    const QString file = writeFile("killed.bin", firmwareWithDatabase());
    const FirmwareFacts facts = FirmwareFacts::of(file);
    if (inLibrary)
        QVERIFY(FirmwareLibrary().keep(file).ok());
    const JournalEntry started
        = leaveKilledFirmwareWrite(facts, "killed.bin", state.identifier, state.serial, 1);

    const OperationOutcome identified = operations().info();

    QCOMPARE(identified.interrupted.size(), 1);
    QVERIFY(identified.recovery);
    QVERIFY(!identified.recovery->ended());
    QCOMPARE(identified.recovery->write.id, started.id);
    QCOMPARE(identified.recovery->write.blocksWritten, std::optional<quint32>(1));
    QCOMPARE(identified.recovery->file.has_value(), inLibrary);
    // Offered at every connection until the module is written whole.
    QVERIFY(operations().info().recovery);
}

QTEST_GUILESS_MAIN(tst_ModuleOperations)
#include "tst_moduleoperations.moc"
