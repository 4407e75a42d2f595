#include "afterwritecheck.h"
#include "agreeinghost.h"
#include "arrivalflow.h"
#include "buttoncode.h"
#include "firmwareflow.h"
#include "firmwareverdict.h"
#include "guithread.h"
#include "protocolcodes.h"
#include "recoveryflow.h"
#include "scenariobuilder.h"
#include "sessionscreens.h"
#include "settingsflow.h"
#include "settingspanelmodels.h"

#include <QSignalSpy>
#include <QTest>

// The firmware flow from its start to its outcome, through the host alone: the file the
// recovery chose is checked, approved and written, and the write's end is handed on to the flows
// that follow it (the information read, the page read anew, the check against the backup) or
// told.
class tst_FirmwareFlow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aWritesEndIsHandedOn_data();
    void aWritesEndIsHandedOn();

private:
    AgreeingHost host;
    std::unique_ptr<GuiThread> gui;
    std::unique_ptr<SettingsPanelModels> panel;
    std::unique_ptr<RecoveryFlow> recovery;
    std::unique_ptr<SessionScreens> screens;
    std::unique_ptr<ArrivalFlow> arrival;
    std::unique_ptr<SettingsFlow> settings;
    std::unique_ptr<AfterWriteCheck> afterWrite;
    std::unique_ptr<FirmwareFlow> flow;
};

void tst_FirmwareFlow::init()
{
    host = AgreeingHost();
    gui = std::make_unique<GuiThread>();
    panel = std::make_unique<SettingsPanelModels>(*gui);
    recovery = std::make_unique<RecoveryFlow>(host);
    screens = std::make_unique<SessionScreens>(host, *recovery);
    arrival = std::make_unique<ArrivalFlow>(host, *screens, *recovery);
    settings = std::make_unique<SettingsFlow>(host, *screens, *recovery, *panel);
    afterWrite = std::make_unique<AfterWriteCheck>(host, *screens, *settings, *panel);
    flow = std::make_unique<FirmwareFlow>(
        host, *gui, *screens, FirmwareFollowers { *arrival, *settings, *afterWrite });
}

void tst_FirmwareFlow::cleanup()
{
    flow.reset();
    afterWrite.reset();
    settings.reset();
    arrival.reset();
    screens.reset();
    recovery.reset();
    panel.reset();
    gui.reset();
}

// A report as the worker makes it: a completion code, or the failed command with its error.
static OperationOutcome reported(quint8 cmd, qint32 error = ResultOk)
{
    Result report;
    report.cmd = cmd;
    report.error = error;
    OperationOutcome outcome;
    outcome.reports << report;
    return outcome;
}

void tst_FirmwareFlow::aWritesEndIsHandedOn_data()
{
    QTest::addColumn<OperationOutcome>("outcome");
    QTest::addColumn<bool>("backupBefore");
    QTest::addColumn<bool>("written"); // the screens told, the information and the page due
    QTest::addColumn<bool>("checkDue"); // the page compared with the backup next
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("stillApproved");

    QTest::newRow("written, a backup taken before")
        << reported(DoneFirmwareWritten) << true << true << true << 0 << true;
    QTest::newRow("written, no backup")
        << reported(DoneFirmwareWritten) << false << true << false << 0 << true;
    OperationOutcome notTaken = reported(DoneFirmwareWritten);
    notTaken.failure = OperationOutcome::Failure::Verify;
    notTaken.title = QStringLiteral("Not taken");
    QTest::newRow("written, the module runs another version")
        << notTaken << true << true << true << 1 << true;
    QTest::newRow("the module failed")
        << reported(CmdWriteData, ErrWrite) << true << false << false << 1 << true;
    OperationOutcome replaced;
    replaced.failure = OperationOutcome::Failure::FileRefused;
    replaced.title = QStringLiteral("Replaced");
    QTest::newRow("the file replaced on disk before the write")
        << replaced << true << false << false << 1 << false;
}

void tst_FirmwareFlow::aWritesEndIsHandedOn()
{
    QFETCH(OperationOutcome, outcome);
    QFETCH(bool, backupBefore);
    QFETCH(bool, written);
    QFETCH(bool, checkDue);
    QFETCH(int, boxes);
    QFETCH(bool, stillApproved);

    SimFirmwareSection section = ScenarioBuilder::firmwareSection(4);
    ScenarioBuilder::stampVersion(section, 1, 3, 4501);
    const CheckedFirmware file = CheckedFirmware::ofBytes(
        ScenarioBuilder::firmwareFile({ section }), QStringLiteral("cut.bin"));
    host.state.identifier = file.facts().identifier;
    host.state.firmwareVersion = QStringLiteral("1.02.0034");
    if (backupBefore)
        host.state.beforeFirmware = BackupRecord();

    // The recovery's choice: checked as any, then written on the poll's next tick.
    flow->recover(file);
    std::optional<SessionOperation> check = flow->startCheck();
    QVERIFY(check);
    check->finished(FirmwareVerdict(file, host.state.identifier).outcome());
    QVERIFY(flow->approvedFirmware());
    QCOMPARE(flow->dueButton(), std::optional<quint8>(ButtonCode::SaveFirmware));
    QCOMPARE(host.boxes, QStringList());

    const QSignalSpy saved(screens.get(), &SessionScreens::firmwareSaved);
    const QSignalSpy idle(screens.get(), &SessionScreens::panelIdle);
    settings->reloadNeeded = false;
    flow->setStepDue(false);
    std::optional<SessionOperation> write = flow->startWrite();
    QVERIFY(write);
    write->finished(outcome);

    QCOMPARE(saved.count(), written ? 1 : 0);
    QCOMPARE(idle.count(), written ? 0 : 1);
    QCOMPARE(arrival->infoDue(), written);
    QCOMPARE(settings->reloadNeeded, written);
    QCOMPARE(afterWrite->isDue(), checkDue);
    QCOMPARE(host.boxes.size(), boxes);
    if (boxes > 0 && !outcome.title.isEmpty())
        QVERIFY2(host.boxes[0].startsWith(outcome.title), qPrintable(host.boxes[0]));
    // Approved bytes stay approved for another press, unless the write refused them.
    QCOMPARE(flow->startWrite().has_value(), stillApproved);
    QVERIFY(!flow->dueButton());
}

QTEST_MAIN(tst_FirmwareFlow)
#include "tst_firmwareflow.moc"
