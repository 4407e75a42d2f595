#include "buttoncode.h"
#include "sessiontexts.h"
#include "writeagreements.h"

#include <QTest>

// What the user agreed to before a write answers that write's questions, once, and nothing else.
class tst_WriteAgreements : public QObject {
    Q_OBJECT
private slots:
    void recoveryAnswersOnlyItsOwnWrite_data();
    void recoveryAnswersOnlyItsOwnWrite();
    void withoutBackupAnswersOnlyTheDamagedPage();
};

void tst_WriteAgreements::recoveryAnswersOnlyItsOwnWrite_data()
{
    QTest::addColumn<QList<int>>("presses"); // after the offer's file was chosen
    QTest::addColumn<bool>("answered");
    QTest::newRow("the choice, then its write")
        << QList<int> { ButtonCode::LibraryFirmware, ButtonCode::SaveFirmware } << true;
    QTest::newRow("the settings read in between") << QList<int> { ButtonCode::LibraryFirmware,
        ButtonCode::Settings, ButtonCode::SaveFirmware }
                                                  << false;
    QTest::newRow("another file chosen in the dialog")
        << QList<int> { ButtonCode::Firmware, ButtonCode::SaveFirmware } << false;
}

// The offer's one OK answers the car-database and backup questions of the write it leads to.
void tst_WriteAgreements::recoveryAnswersOnlyItsOwnWrite()
{
    QFETCH(QList<int>, presses);
    QFETCH(bool, answered);
    WriteAgreements agreements;
    agreements.recoveryChosen(true);
    int asked = 0;
    const WriteAgreements::Confirm confirm = [&asked](const QString&, const QString&) {
        ++asked;
        return false;
    };
    OperationHooks hooks;
    for (const int code : presses) {
        agreements.pressed(quint8(code));
        hooks = OperationHooks();
        hooks.confirm = confirm;
        agreements.apply(hooks, confirm);
    }
    QCOMPARE(bool(hooks.withoutCarDatabase), answered);
    QCOMPARE(bool(hooks.withoutBackup), answered);
    if (answered) {
        QVERIFY(hooks.withoutCarDatabase(QString(), QString()));
        QVERIFY(hooks.withoutBackup(QString(), QString()));
        QCOMPARE(asked, 0);
    }
    // Taken once: the next write asks again.
    OperationHooks next;
    agreements.pressed(ButtonCode::SaveFirmware);
    agreements.apply(next, confirm);
    QVERIFY(!next.withoutCarDatabase && !next.withoutBackup);
}

// A preset's question about an erased or damaged page answers only that reason, once.
void tst_WriteAgreements::withoutBackupAnswersOnlyTheDamagedPage()
{
    WriteAgreements agreements;
    agreements.agreeWithoutBackup();
    QStringList asked;
    const WriteAgreements::Confirm confirm = [&asked](const QString&, const QString& infText) {
        asked << infText;
        return false;
    };
    OperationHooks hooks;
    agreements.apply(hooks, confirm);
    QVERIFY(hooks.withoutBackup);
    const QString damaged = SessionTexts::noBackupText(SessionTexts::noBackupDamaged());
    const QString refused = SessionTexts::noBackupText(SessionTexts::noBackupRefused());
    QVERIFY(hooks.withoutBackup(SessionTexts::noBackupTitle(), damaged));
    QVERIFY(asked.isEmpty());
    QVERIFY(!hooks.withoutBackup(SessionTexts::noBackupTitle(), refused));
    QCOMPARE(asked, QStringList { refused });

    OperationHooks next;
    agreements.apply(next, confirm);
    QVERIFY(!next.withoutBackup);
}

QTEST_GUILESS_MAIN(tst_WriteAgreements)
#include "tst_writeagreements.moc"
