/*
 * Tests RestorePlan against one backup of module "A-120b-0500", serial "000123", with car 1234 and
 * fourteen alternating settings. backup() builds that backup afresh on each call. check must
 * report whether a module's identifier and serial match the backup's. apply must lay the backup's
 * car and settings onto a sealed current page and refuse a damaged one. differs must spot a page
 * whose car or settings differ from the backup's. Pages come from ScenarioBuilder and are sealed
 * after every edit, so a page counts as damaged only where a test changes bytes after sealing.
 */
#include "restoreplan.h"
#include "scenariobuilder.h"
#include "settingsblock.h"

#include <QTest>

// QTest table columns and QFETCH need the enum class registered as a metatype before they can hold
// it.
Q_DECLARE_METATYPE(RestorePlan::Identity)

// Putting a backup's car and settings back onto the page a module holds now.
class tst_RestorePlan : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void apply();
    void applyRefusesDamagedPage();
    void differs_data();
    void differs();
};

namespace {

// Setting k is on for even k and off for odd k, so against the all-on page in apply the odd
// settings show which side's values win.
const QList<bool> BackupFlags
    = { true, false, true, false, true, false, true, false, true, false, true, false, true, false };

// Takes the page by value, seals the copy in place and returns it; any byte changed after this
// call leaves the page damaged, which applyRefusesDamagedPage relies on.
QByteArray sealed(QByteArray page)
{
    SettingsBlock::seal(reinterpret_cast<quint8*>(page.data()));
    return page;
}

BackupRecord backup()
{
    BackupRecord record;
    record.identifier = QStringLiteral("A-120b-0500");
    record.serial = QStringLiteral("000123");
    record.time = QDateTime::currentDateTime();
    QByteArray page = ScenarioBuilder::settingsPage(1234, BackupFlags);
    page[100] = char(0x11); // an old firmware's byte, not ours to put back
    record.page = sealed(page);
    return record;
}

} // namespace

void tst_RestorePlan::check_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<RestorePlan::Identity>("identity");
    QTest::newRow("this module") << "A-120b-0500"
                                 << "000123" << RestorePlan::Identity::Same;
    QTest::newRow("another unit") << "A-120b-0500"
                                  << "000124" << RestorePlan::Identity::OtherSerial;
    QTest::newRow("another device") << "B-120b-0500"
                                    << "000123" << RestorePlan::Identity::OtherIdentifier;
    // Both identifier and serial differ here, and the identifier difference is the one reported.
    QTest::newRow("another device and unit") << "A-120c-0500"
                                             << "999" << RestorePlan::Identity::OtherIdentifier;
}

void tst_RestorePlan::check()
{
    QFETCH(QString, identifier);
    QFETCH(QString, serial);
    QFETCH(RestorePlan::Identity, identity);
    QCOMPARE(RestorePlan::check(backup(), identifier, serial), identity);
}

void tst_RestorePlan::apply()
{
    QByteArray current = ScenarioBuilder::settingsPage(101, QList<bool>(14, true));
    current[9] = char(7);
    current[100] = char(0x22);
    current[900] = char(0x33);
    current = sealed(current);

    const QByteArray page = RestorePlan::apply(backup(), current);

    QCOMPARE(page.size(), 1024);
    QVERIFY(SettingsBlock::isIntact(page));
    const quint8* block = reinterpret_cast<const quint8*>(page.constData());
    QCOMPARE(SettingsBlock::carNumber(block), quint16(1234));
    for (int k = 0; k < 14; ++k)
        QCOMPARE(SettingsBlock::isOn(block, k), BackupFlags[k]);
    // Byte 9 held 7 on the current page and must come out as 2. It lies in the first 17 bytes,
    // which apply may rewrite: the check below compares bytes 17 through 1019 (17 + 1003 = 1020),
    // leaving those first 17 and the last 4 of 1024 bytes.
    QCOMPARE(int(block[9]), 2);
    // Everything else is the module's page as it is now.
    QCOMPARE(page.mid(17, 1003), current.mid(17, 1003));
    QCOMPARE(int(block[100]), 0x22);
    // The applied page still keeps byte 100 from the module, yet reads as equal to the backup,
    // because differs weighs only car and settings.
    QVERIFY(!RestorePlan::differs(backup(), page));
}

void tst_RestorePlan::applyRefusesDamagedPage()
{
    QByteArray current = sealed(ScenarioBuilder::settingsPage(101, {}));
    // One bit flipped after sealing, with car and settings untouched, is enough for apply to
    // refuse; an all-0xFF page and an empty one are refused too.
    current[500] = char(current[500] ^ 1);
    QVERIFY(RestorePlan::apply(backup(), current).isEmpty());
    QVERIFY(RestorePlan::apply(backup(), QByteArray(1024, char(0xFF))).isEmpty());
    QVERIFY(RestorePlan::apply(backup(), QByteArray()).isEmpty());
}

void tst_RestorePlan::differs_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("differs");

    const QByteArray same = backup().page;
    QByteArray otherBytes = same;
    otherBytes[100] = char(0x44);
    QList<bool> oneFlag = BackupFlags;
    oneFlag[13] = true;
    QByteArray oddFlag = same;
    oddFlag[2] = char(0); // reads as off; the backup has setting 0 on

    QTest::newRow("the same page") << same << false;
    QTest::newRow("only bytes that are not car or settings") << sealed(otherBytes) << false;
    QTest::newRow("another car") << ScenarioBuilder::settingsPage(1235, BackupFlags) << true;
    QTest::newRow("one setting") << ScenarioBuilder::settingsPage(1234, oneFlag) << true;
    QTest::newRow("a setting's byte neither 1 nor 2") << sealed(oddFlag) << true;
    QTest::newRow("no page") << QByteArray() << true;
}

void tst_RestorePlan::differs()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, differs);
    QCOMPARE(RestorePlan::differs(backup(), page), differs);
}

QTEST_GUILESS_MAIN(tst_RestorePlan)
#include "tst_restoreplan.moc"
