#include "agreeinghost.h"
#include "recoveryflow.h"

#include <QTest>

class tst_RecoveryFlow : public QObject {
    Q_OBJECT
private slots:
    void anOfferTakenIsNotCarriedToTheNextModule_data();
    void anOfferTakenIsNotCarriedToTheNextModule();
};

static OperationOutcome cutFirmwareWrite()
{
    FirmwareRecovery recovery;
    recovery.write.id = QStringLiteral("cut");
    recovery.write.firmwareFile = QStringLiteral("module.bin");
    recovery.file = CheckedFirmware::ofBytes(QByteArray(64, '\x5A'), QStringLiteral("module.bin"));
    OperationOutcome outcome;
    outcome.recovery = recovery;
    return outcome;
}

void tst_RecoveryFlow::anOfferTakenIsNotCarriedToTheNextModule_data()
{
    QTest::addColumn<bool>("moduleChanged");
    QTest::newRow("same module") << false;
    QTest::newRow("module changed") << true;
}

// The user said yes to writing the cut file again; the write is chosen on the poll's next tick.
// Should the module change first, the file must not be pressed on the one that took its place.
void tst_RecoveryFlow::anOfferTakenIsNotCarriedToTheNextModule()
{
    QFETCH(bool, moduleChanged);
    AgreeingHost host;
    RecoveryFlow flow(host);
    flow.moduleRead(cutFirmwareWrite(), true);
    QCOMPARE(host.boxes.size(), 1);
    if (moduleChanged)
        flow.reset();
    QCOMPARE(flow.pending(), !moduleChanged);
    const std::optional<CheckedFirmware> taken = flow.take();
    QCOMPARE(taken.has_value(), !moduleChanged);
    if (taken)
        QCOMPARE(taken->path(), QStringLiteral("module.bin"));
    QVERIFY(!flow.pending());
}

QTEST_GUILESS_MAIN(tst_RecoveryFlow)
#include "tst_recoveryflow.moc"
