/*
 * Checks, index by index over 14 settings, whether SettingsOffer reports a setting as offered and
 * as switchable for the given status and control function codes. Each row gives both code lists
 * and the two expected flag lists. The test queries indexes 0 to 13 and compares the whole lists
 * at once.
 */
#include "settingsoffer.h"

#include <QTest>

// Which settings a car offers, by the function codes its database record gives it.
class tst_SettingsOffer : public QObject {
    Q_OBJECT
private slots:
    void offered_data();
    void offered();
};

using Codes = QList<quint8>;
using Flags = QList<bool>;
static const bool T = true;
static const bool F = false;

void tst_SettingsOffer::offered_data()
{
    QTest::addColumn<Codes>("status");
    QTest::addColumn<Codes>("control");
    QTest::addColumn<Flags>("offered");
    QTest::addColumn<Flags>("switchable");
    QTest::newRow("nothing") << Codes {} << Codes {} << Flags(14, F) << Flags(14, F);
    // Status codes 2 3 4 5 7 8 9 are doors, boot, bonnet, ignition, brake, parking brake, engine.
    QTest::newRow("every status function") << Codes { 2, 3, 4, 5, 7, 8, 9 } << Codes {}
                                           << Flags { T, T, T, T, T, T, T, F, F, F, F, F, F, F }
                                           << Flags { T, T, T, T, T, T, T, F, F, F, F, F, F, F };
    QTest::newRow("doors and engine")
        << Codes { 2, 9 } << Codes {} << Flags { F, F, T, F, T, F, F, F, F, F, F, F, F, F }
        << Flags { F, F, T, F, T, F, F, F, F, F, F, F, F, F };
    // Control codes 1 3 5 7 9 10: central locking, factory alarm, hazard, sequential, boot,
    // comfort.
    QTest::newRow("central locking")
        << Codes {} << Codes { 1 } << Flags { F, F, F, F, F, F, F, F, T, T, F, F, F, F }
        << Flags { F, F, F, F, F, F, F, F, T, T, F, F, F, F };
    // Control code 3 makes indexes 8 and 9 switchable without offering them, so switchable can be
    // true where offered is false; index 13 is both.
    QTest::newRow("factory alarm: lock and unlock switchable, not offered")
        << Codes {} << Codes { 3 } << Flags { F, F, F, F, F, F, F, F, F, F, F, F, F, T }
        << Flags { F, F, F, F, F, F, F, F, T, T, F, F, F, T };
    // Codes outside the known sets mark no index in either list.
    QTest::newRow("codes nobody knows")
        << Codes { 1, 6, 10 } << Codes { 2, 4, 6 } << Flags(14, F) << Flags(14, F);
}

void tst_SettingsOffer::offered()
{
    QFETCH(Codes, status);
    QFETCH(Codes, control);
    QFETCH(Flags, offered);
    QFETCH(Flags, switchable);
    Flags offeredNow, switchableNow;
    // 14 is the number of settings a preset carries, matching the length of the flag lists in the
    // data rows.
    for (int k = 0; k < 14; ++k) {
        offeredNow << SettingsOffer::offered(k, status, control);
        switchableNow << SettingsOffer::switchable(k, status, control);
    }
    QCOMPARE(offeredNow, offered);
    QCOMPARE(switchableNow, switchable);
    // Even with every known code present, indexes outside 0 to 13 must not be reported as offered.
    QVERIFY(!SettingsOffer::offered(14, { 2, 3, 4, 5, 7, 8, 9 }, { 1, 3, 5, 7, 9, 10 }));
    QVERIFY(!SettingsOffer::offered(-1, { 2, 3, 4, 5, 7, 8, 9 }, { 1, 3, 5, 7, 9, 10 }));
}

QTEST_APPLESS_MAIN(tst_SettingsOffer)
#include "tst_settingsoffer.moc"
