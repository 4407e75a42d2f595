/*
 * Tests SettingsEnabling's three static calls against ListObject cars built from seven status
 * flags, six control flags and their comment lists. enabledFunction is probed with one flag set at
 * a time, so each data row maps that single flag to the setting numbers it unlocks. apply is
 * checked for the enabled and enabledSettings values it writes into fourteen setting items indexed
 * by setting number, and for the signals it emits. hint is checked for the note text of a setting,
 * including when there is no car.
 */
#include "listobject.h"
#include "settingsenabling.h"

#include <QSignalSpy>
#include <QTest>

// Which settings a car allows, from its status and control flags.
class tst_SettingsEnabling : public QObject {
    Q_OBJECT
private slots:
    void enabledFunction_data();
    void enabledFunction();
    void noCarAllowsNothing();
    void apply_data();
    void apply();
    void hint_data();
    void hint();
};

// Builds `size` zeros with a single 1 at `position`. A negative position leaves every flag at 0,
// which lets the caller clear the side not under test. For example, only(7, 2) gives
// {0,0,1,0,0,0,0}.
static QVariantList only(int size, int position)
{
    QVariantList flags(size, 0);
    if (position >= 0)
        flags[position] = 1;
    return flags;
}

void tst_SettingsEnabling::enabledFunction_data()
{
    QTest::addColumn<bool>("statusSide");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("settings"); // the settings this flag alone allows
    QTest::newRow("doors") << true << 0 << QList<int> { 4 };
    QTest::newRow("boot") << true << 1 << QList<int> { 5 };
    QTest::newRow("bonnet") << true << 2 << QList<int> { 6 };
    QTest::newRow("ignition") << true << 3 << QList<int> { 3 };
    QTest::newRow("brake pedal") << true << 4 << QList<int> { 0 };
    QTest::newRow("parking brake") << true << 5 << QList<int> { 1 };
    QTest::newRow("engine running") << true << 6 << QList<int> { 2 };
    // Central locking is the only flag here that unlocks two settings, 8 and 9.
    QTest::newRow("central locking") << false << 0 << QList<int> { 8, 9 };
    QTest::newRow("factory alarm") << false << 1 << QList<int> { 13 };
    QTest::newRow("hazard lights") << false << 2 << QList<int> { 7 };
    QTest::newRow("sequential doors") << false << 3 << QList<int> { 11 };
    QTest::newRow("unlock the boot") << false << 4 << QList<int> { 10 };
    QTest::newRow("comfort") << false << 5 << QList<int> { 12 };
}

void tst_SettingsEnabling::enabledFunction()
{
    QFETCH(bool, statusSide);
    QFETCH(int, position);
    QFETCH(QList<int>, settings);
    // Exactly one of the two lists carries the flag and the other is all zeros, so any setting
    // reported as allowed comes from this flag alone.
    QVariantList status = only(7, statusSide ? position : -1);
    QVariantList control = only(6, statusSide ? -1 : position);
    QVariantList none;
    const ListObject car("Car", 1, &status, &control, &none, &none, nullptr);
    // Settings 0 to 15 are probed, so 14 and 15, which no row lists, must come out false for every
    // flag.
    for (int k = 0; k < 16; ++k)
        QCOMPARE(SettingsEnabling::enabledFunction(&car, quint8(k)), settings.contains(k));
}

void tst_SettingsEnabling::noCarAllowsNothing()
{
    QVERIFY(!SettingsEnabling::enabledFunction(nullptr, 0));
    // The same all-ones list serves as status, control and both comment lists, so every flag is
    // set on both sides.
    QVariantList all(7, 1);
    const ListObject car("Car", 1, &all, &all, &all, &all, nullptr);
    QVERIFY(SettingsEnabling::enabledFunction(&car, 13));
    // Even with everything set, 14 and 255 lie past the mapped settings and stay false.
    QVERIFY(!SettingsEnabling::enabledFunction(&car, 14));
    QVERIFY(!SettingsEnabling::enabledFunction(&car, 255));
}

void tst_SettingsEnabling::apply_data()
{
    QTest::addColumn<QVariantList>("control");
    QTest::addColumn<bool>("lockEnabled");
    QTest::addColumn<bool>("lockOffered");
    // The factory alarm without central locking leaves settings 8 and 9 disabled but still
    // offered, unlike the row where neither flag is set.
    QTest::newRow("factory alarm without central locking")
        << QVariantList { 0, 1, 0, 0, 0, 0 } << false << true;
    QTest::newRow("central locking") << QVariantList { 1, 0, 0, 0, 0, 0 } << true << true;
    QTest::newRow("neither") << QVariantList { 0, 0, 0, 0, 0, 0 } << false << false;
}

void tst_SettingsEnabling::apply()
{
    QFETCH(QVariantList, control);
    QFETCH(bool, lockEnabled);
    QFETCH(bool, lockOffered);
    // Only status 0 is set, so item 4 ends up enabled and item 5 (boot, status 1) ends up
    // disabled.
    QVariantList status { 1, 0, 0, 0, 0, 0, 0 }; // doors only
    QVariantList none;
    const ListObject car("Car", 1, &status, &control, &none, &none, nullptr);
    QObject owner;
    QObjectList items;
    for (int k = 0; k < 14; ++k)
        items << new ListObject(QString::number(k), true, &owner);
    QSignalSpy doorsSignals(qobject_cast<ListObject*>(items[4]), &ListObject::enabledChanged);
    QSignalSpy bootSignals(qobject_cast<ListObject*>(items[5]), &ListObject::enabledChanged);

    SettingsEnabling::apply(items, &car);

    for (int k : { 8, 9 }) {
        auto* item = qobject_cast<ListObject*>(items[k]);
        QCOMPARE(item->enabled(), lockEnabled);
        QCOMPARE(item->enabledSettings(), lockOffered);
    }
    auto* doors = qobject_cast<ListObject*>(items[4]);
    QVERIFY(doors->enabled() && doors->enabledSettings());
    QCOMPARE(doorsSignals.count(), 0); // already enabled: nothing to tell
    auto* boot = qobject_cast<ListObject*>(items[5]);
    QVERIFY(!boot->enabled() && !boot->enabledSettings());
    // The boot item goes from enabled to disabled, so exactly one enabledChanged is emitted.
    QCOMPARE(bootSignals.count(), 1);
}

void tst_SettingsEnabling::hint_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("contains"); // empty: no note at all
    // Doors (status 0) are offered and commented; the bonnet (status 2) is offered without a
    // comment; central locking is missing but the factory alarm (control 1) is there.
    QTest::newRow("offered, with the database's comment") << 4 << "только передние";
    QTest::newRow("offered, nothing to add") << 6 << "";
    // Setting 0 follows status 4, which is 0 on this car, so the note says the car lacks it.
    QTest::newRow("not offered") << 0 << "не поддерживает";
    // Setting 8 needs control 0, which is unset, but control 1 is set, so the note points to the
    // alarm instead.
    QTest::newRow("locking through the factory alarm") << 8 << "сигнализацию";
}

// The note the settings panel shows over a setting: why it is grey, or what the database says.
void tst_SettingsEnabling::hint()
{
    QFETCH(int, setting);
    QFETCH(QString, contains);
    QVariantList status { 1, 0, 1, 0, 0, 0, 0 };
    QVariantList control { 0, 1, 0, 0, 0, 0 };
    // Only the doors flag has a comment, so setting 4 carries it and setting 6 gets no note.
    QVariantList statusComment { "только передние", "", "", "", "", "", "" };
    QVariantList controlComment(6, QString());
    const ListObject car(
        "Kia Rio", 1234, &status, &control, &statusComment, &controlComment, nullptr);

    const QString text = SettingsEnabling::hint(&car, quint8(setting));

    if (contains.isEmpty())
        QVERIFY2(text.isEmpty(), qPrintable(text));
    else
        QVERIFY2(text.contains(contains), qPrintable(text));
    // The note for a setting the car lacks names the car.
    if (setting == 0)
        QVERIFY(text.contains("Kia Rio"));
    // Without a car every setting in these rows gets a non-empty note.
    QVERIFY(!SettingsEnabling::hint(nullptr, quint8(setting)).isEmpty());
}

QTEST_GUILESS_MAIN(tst_SettingsEnabling)
#include "tst_settingsenabling.moc"
