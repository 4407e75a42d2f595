/*
 * Checks ReportBridge, which builds an InstallationReport from three sources: the ModuleState
 * given to setModule, the journal entries kept in the data folder, and the technician's fields
 * passed to report(). ready() may hold only when the module's settings page is whole. report()
 * must carry the module's data, the journal's operations with the refused write left out, the
 * trimmed fields and which settings the car offers. defaultFileName() must turn a serial and a
 * date into a single file name that cannot lead into another folder. init() gives each test an
 * empty temporary data folder, so journal entries never pass from one test to another.
 */
#include "carfunctions.h"
#include "datafolder.h"
#include "journal.h"
#include "reportbridge.h"
#include "scenariobuilder.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the report panel's report is made of: the module as the controller last handed it over,
// the day's job from the journal, and the technician's fields.
class tst_ReportBridge : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readyOnlyWithAWholePage_data();
    void readyOnlyWithAWholePage();
    void reportTakesModuleJobAndFields();
    void defaultFileName_data();
    void defaultFileName();

private:
    static ModuleState module(const QByteArray& page);

    // Made again for each test; the journal written in reportTakesModuleJobAndFields lives in it.
    std::unique_ptr<QTemporaryDir> data;
};

namespace {

const QString Identifier = QStringLiteral("T-0102-0300");
const QString Serial = QStringLiteral("TCT-2026-000000012345");
// Fourteen settings, indices 0 to 13, used both to build the settings page and as the expected
// report.settings.
const QList<bool> Now = { true, false, true, true, false, true, true, false, true, true, false,
    true, false, true };

} // namespace

void tst_ReportBridge::init()
{
    data = std::make_unique<QTemporaryDir>();
    QVERIFY(data->isValid());
    DataFolder::setPath(data->path());
}

void tst_ReportBridge::cleanup() { DataFolder::setPath(QString()); }

// Builds a module on car 101 around the given raw page, so the data rows of
// readyOnlyWithAWholePage differ only in the page.
ModuleState tst_ReportBridge::module(const QByteArray& page)
{
    ModuleState state;
    state.identifier = Identifier;
    state.serial = Serial;
    state.firmwareVersion = QStringLiteral("1.02.0034");
    state.page = page;
    state.carNames.insert(101, QStringLiteral("Лада Веста 2008"));
    // Every function but the bonnet's status: the bonnet (the seventh setting) is not offered.
    QList<quint8> status = CarFunctions::codes(CarFunctions::Kind::Status);
    // With this code gone the report must give settingOffered(6) == false, as the loop in
    // reportTakesModuleJobAndFields checks.
    status.removeAt(2);
    state.carOffers.insert(101, CarOffer { status, CarFunctions::codes(CarFunctions::Kind::Control) });
    return state;
}

void tst_ReportBridge::readyOnlyWithAWholePage_data()
{
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("ready");

    const QByteArray whole = ScenarioBuilder::settingsPage(101, Now);
    QByteArray damaged = whole;
    // Flipping the lowest bit of byte 5 damages the page without changing its length, so the
    // length alone cannot tell it from the whole page.
    damaged[5] = char(damaged[5] ^ 0x01);
    QTest::newRow("page read") << true << whole << true;
    // No identity at all: a default ModuleState.
    QTest::newRow("no module") << false << QByteArray() << false;
    QTest::newRow("page not read") << true << QByteArray() << false;
    // The full 1024 bytes, all 0xFF: a page of the right size that is still not ready.
    QTest::newRow("page erased") << true << QByteArray(1024, char(0xFF)) << false;
    QTest::newRow("page damaged") << true << damaged << false;
}

void tst_ReportBridge::readyOnlyWithAWholePage()
{
    QFETCH(bool, identified);
    QFETCH(QByteArray, page);
    QFETCH(bool, ready);
    // The version passed here is what the report gives back as programVersion.
    ReportBridge bridge(QStringLiteral("1.2.4494"));
    bridge.setModule(identified ? module(page) : ModuleState());
    QCOMPARE(bridge.ready(), ready);
}

void tst_ReportBridge::reportTakesModuleJobAndFields()
{
    // The job: a firmware write, a write refused before it began, then the settings.
    JournalEntry firmware;
    // Two seconds back, so by time the entries run firmware write, refused write, settings save.
    firmware.time = QDateTime::currentDateTime().addSecs(-2);
    firmware.operation = JournalEntry::Operation::FirmwareWrite;
    firmware.identifier = Identifier;
    firmware.serial = Serial;
    firmware.firmwareBefore = QStringLiteral("1.01.0001");
    firmware.firmwareAfter = QStringLiteral("1.02.0034");
    firmware.firmwareFile = QStringLiteral("tarsvind-1.02.0034.bin");
    firmware.succeeded = true;
    QVERIFY(Journal().append(firmware));
    // Copied from the firmware entry to keep the same module, then marked refused and failed; the
    // job must leave it out, hence its size of 2.
    JournalEntry refused = firmware;
    refused.time = firmware.time.addSecs(1);
    refused.refused = true;
    refused.succeeded = false;
    QVERIFY(Journal().append(refused));
    JournalEntry save;
    save.time = QDateTime::currentDateTime();
    save.operation = JournalEntry::Operation::SettingsSave;
    save.identifier = Identifier;
    save.serial = Serial;
    save.carBefore = JournalEntry::Car { 202, QStringLiteral("Kia Rio") };
    save.settingsBefore = QList<bool>(14, true);
    save.carAfter = JournalEntry::Car { 101, QStringLiteral("Лада Веста 2008") };
    save.settingsAfter = Now;
    save.succeeded = true;
    // A full path inside the data folder; the report must keep only the file name.
    save.backupPath = data->filePath(QStringLiteral("backups/before.json"));
    QVERIFY(Journal().append(save));
    ReportBridge bridge(QStringLiteral("1.2.4494"));
    bridge.setModule(module(ScenarioBuilder::settingsPage(101, Now)));

    // The fields carry outer spaces and a trailing newline; technician and notes must come back
    // trimmed.
    const InstallationReport report = bridge.report({ { "technician", "  Иванов Пётр " },
        { "workshop", "Север" }, { "vehicle", "А123ВС 77" }, { "notes", "Под панелью\n" } });

    QCOMPARE(report.serial, Serial);
    QCOMPARE(report.firmwareVersion, QStringLiteral("1.02.0034"));
    QCOMPARE(report.car.number, quint16(101));
    QCOMPARE(report.car.name, QStringLiteral("Лада Веста 2008"));
    QCOMPARE(report.settings, Now);
    // True because the journal's car before (202) differs from the module's car 101.
    QVERIFY(report.carChanged());
    QCOMPARE(report.settingsBefore, QList<bool>(14, true));
    // The customer's paper names the backup, never the technician's folder.
    QCOMPARE(report.backupBefore, QStringLiteral("before.json"));
    QCOMPARE(report.job.size(), 2);
    QCOMPARE(report.job[0].operation, JournalEntry::Operation::FirmwareWrite);
    QCOMPARE(report.job[0].firmwareAfter, QStringLiteral("1.02.0034"));
    QCOMPARE(report.job[1].operation, JournalEntry::Operation::SettingsSave);
    // Every setting but index 6 is offered, following the status code removed in module().
    for (int k = 0; k < 14; ++k)
        QCOMPARE(report.settingOffered(k), k != 6);
    QCOMPARE(report.programVersion, QStringLiteral("1.2.4494"));
    QCOMPARE(report.technician, QStringLiteral("Иванов Пётр"));
    QCOMPARE(report.vehicle, QStringLiteral("А123ВС 77"));
    QCOMPARE(report.notes, QStringLiteral("Под панелью"));
}

void tst_ReportBridge::defaultFileName_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << Serial << "report-TCT-2026-000000012345-2026-05-01.pdf";
    // A serial number is the module's to say: nothing in it may name another folder.
    QTest::newRow("slashes and spaces") << "../A 1/2" << "report-.._A_1_2-2026-05-01.pdf";
    // Cyrillic letters and the dash pass through unchanged.
    QTest::newRow("letters of another alphabet") << "ТСТ-7" << "report-ТСТ-7-2026-05-01.pdf";
}

void tst_ReportBridge::defaultFileName()
{
    QFETCH(QString, serial);
    QFETCH(QString, name);
    // The date is passed in, so the expected names never depend on today.
    QCOMPARE(ReportBridge::defaultFileName(serial, QDate(2026, 5, 1)), name);
}

QTEST_MAIN(tst_ReportBridge)

#include "tst_reportbridge.moc"
