#include "backupfile.h"
#include "backupformat.h"
#include "backupstore.h"
#include "datafolder.h"
#include "journal.h"
#include "loader.h"
#include "moduleoperations.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "sessiontexts.h"
#include "settingsblock.h"
#include "settingsreader.h"
#include "simbus.h"
#include "simmodule.h"

#include <QFile>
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
    void unreadablePageDoesNotStopAFirmwareWrite();
    void firmwareReplacedAfterItsCheckIsNotWritten();
    void nothingIsWrittenWhenItsBackupCannotBeKept_data();
    void nothingIsWrittenWhenItsBackupCannotBeKept();
    void restoreOfAnotherModulesBackupIsRefused();
    void anotherModuleBehindTheConnectionHasItsOwnFlashSize_data();
    void anotherModuleBehindTheConnectionHasItsOwnFlashSize();

private:
    ModuleOperations operations();
    QString writeFile(const QString& name, const QByteArray& bytes);
    QList<BackupStore::Entry> backups() const;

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

ModuleOperations tst_ModuleOperations::operations()
{
    return ModuleOperations(*loader, device, state);
}

QString tst_ModuleOperations::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(data->filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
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
    const QList<JournalEntry> journal = Journal().read().entries;
    QCOMPARE(journal.size(), 2);
    QCOMPARE(journal[1].operation, JournalEntry::Operation::SettingsSave);
    QCOMPARE(journal[1].backupPath, saved.backupPath);
    QVERIFY(journal[1].succeeded);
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

    const OperationOutcome loaded = operations().loadFirmware(path);

    QCOMPARE(int(loaded.failure), failure);
    QCOMPARE(loaded.title, title);
    QCOMPARE(module->exchangeCount(), 0);
}

// A module that refuses its settings area still gets its firmware; the journal says that no
// backup could be taken.
void tst_ModuleOperations::unreadablePageDoesNotStopAFirmwareWrite()
{
    QVERIFY(operations().info().ok());
    const QString file = writeFile(
        "good.bin", ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) }));
    module->failWritesOf(CmdRead);
    const int erases = module->eraseCount();

    const OperationOutcome written = operations().writeFirmware(file);

    QVERIFY2(written.ok(), qPrintable(written.errorLine()));
    QCOMPARE(module->eraseCount(), erases + 1);
    QVERIFY(written.noBackup);
    QVERIFY(!state.beforeFirmware);
    const JournalEntry entry = Journal().read().entries.last();
    QCOMPARE(entry.operation, JournalEntry::Operation::FirmwareWrite);
    QVERIFY(entry.noBackup);
    QVERIFY(entry.succeeded);
    QCOMPARE(entry.firmwareFile, QStringLiteral("good.bin"));
}

// The command line checks the file, then asks; the file may be replaced on disk meanwhile. What
// is written is judged again against the module, before the module is asked anything.
void tst_ModuleOperations::firmwareReplacedAfterItsCheckIsNotWritten()
{
    QVERIFY(operations().info().ok());
    const QString file = writeFile(
        "chosen.bin", ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) }));
    QVERIFY(operations().loadFirmware(file).ok());
    SimFirmwareSection other = ScenarioBuilder::firmwareSection(2);
    other.devID = QByteArray("S\x12\x34\x56", 4);
    QCOMPARE(writeFile("chosen.bin", ScenarioBuilder::firmwareFile({ other })), file);
    const int erases = module->eraseCount();
    const int entries = Journal().read().entries.size();
    module->clearLog();

    const OperationOutcome written = operations().writeFirmware(file);

    QCOMPARE(written.failure, Failure::FileRefused);
    QCOMPARE(written.title, SessionTexts::otherDeviceTitle());
    QCOMPARE(module->eraseCount(), erases);
    QCOMPARE(module->exchangeCount(), 0);
    // Nothing was done to the module, so the journal has nothing to say, as for a file refused
    // when it is chosen.
    QCOMPARE(Journal().read().entries.size(), entries);
}

void tst_ModuleOperations::nothingIsWrittenWhenItsBackupCannotBeKept_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("settings save") << "save";
    QTest::newRow("restore") << "restore";
    QTest::newRow("firmware write") << "firmware";
}

// The module gives its page, but the backups' folder cannot take it (a full disk, a folder left
// to another user): the page would be written over with no copy of it anywhere.
void tst_ModuleOperations::nothingIsWrittenWhenItsBackupCannotBeKept()
{
    QFETCH(QString, operation);
    QVERIFY(operations().info().ok());
    const QString file = writeFile(
        "good.bin", ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(2) }));
    const BackupRecord backup
        = operations().backupOf(ScenarioBuilder::settingsPage(2001, Flags(14, true)));
    QVERIFY(!writeFile("backups", "a file where the folder would be").isEmpty());
    const QByteArray page = module->settingsPage();
    const int erases = module->eraseCount();

    OperationOutcome outcome;
    if (operation == "save")
        outcome = operations().save(Flags(14, true), 2001);
    else if (operation == "restore")
        outcome = operations().restore(backup);
    else
        outcome = operations().writeFirmware(file);

    QVERIFY(!outcome.ok());
    QVERIFY(outcome.backupPath.isEmpty());
    QVERIFY2(outcome.errorLine().contains(BackupFormat::problemText(BackupProblem::CannotWrite)),
        qPrintable(outcome.errorLine()));
    QCOMPARE(module->settingsPage(), page);
    QCOMPARE(module->eraseCount(), erases);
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

QTEST_GUILESS_MAIN(tst_ModuleOperations)
#include "tst_moduleoperations.moc"
