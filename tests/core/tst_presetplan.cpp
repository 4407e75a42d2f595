/*
 * Checks how PresetPlan merges a preset's 14 setting flags with the flags a module already holds,
 * given the status and control function codes its car offers. Each data row passes wanted, current
 * and expected flags, and the test builds a plan and compares its settings, the indexes left out,
 * and the text naming them. Across the rows, an offered index takes the wanted flag and any other
 * index keeps the current one. An index is left out only when it is not offered and wanted differs
 * from current. With no car offer at all, the plan refuses the preset and keeps the module's
 * flags.
 */
#include "presetplan.h"

#include <QTest>

// What a preset writes onto a module: its settings where its car offers them, the module's own
// elsewhere, and a word naming what was left out.
class tst_PresetPlan : public QObject {
    Q_OBJECT
private slots:
    void settingsTheCarDoesNotOfferAreLeftAsTheModuleHasThem_data();
    void settingsTheCarDoesNotOfferAreLeftAsTheModuleHasThem();
    void aCarTheDatabaseLacksIsRefused();
};

using Flags = QList<bool>;
using Codes = QList<quint8>;
using Indexes = QList<int>;
// One-letter aliases keep each 14-flag row on a single line that can be read column by column.
static const bool T = true;
static const bool F = false;

namespace {

// Every plan in these tests comes from the same car number and names, so only the flags vary; the
// checks on car number 102 and on the car name in the texts rely on these values.
Preset preset(const Flags& settings)
{
    Preset p;
    p.name = QStringLiteral("Газель");
    p.carNumber = 102;
    p.carName = QStringLiteral("ГАЗ Газель Next");
    p.settings = settings;
    return p;
}

} // namespace

void tst_PresetPlan::settingsTheCarDoesNotOfferAreLeftAsTheModuleHasThem_data()
{
    QTest::addColumn<Codes>("status");
    QTest::addColumn<Codes>("control");
    QTest::addColumn<Flags>("wanted");
    QTest::addColumn<Flags>("current");
    QTest::addColumn<Flags>("planned");
    QTest::addColumn<Indexes>("leftOut");
    // Status 2 and 9 offer the doors (setting 3) and the engine (setting 5); control 1 offers
    // central locking (settings 9 and 10).
    const Codes status { 2, 9 };
    const Codes control { 1 };
    QTest::newRow("everything wanted is offered")
        << status << control << Flags { F, F, T, F, T, F, F, F, T, F, F, F, F, F } << Flags(14, F)
        << Flags { F, F, T, F, T, F, F, F, T, F, F, F, F, F } << Indexes {};
    // Indexes 0 and 13 are not offered and are wanted on while the module has them off, so both
    // stay off and are named; index 2 is offered and turns on.
    QTest::newRow("wanted on, not offered: left off and named")
        << status << control << Flags { T, F, T, F, F, F, F, F, F, F, F, F, F, T } << Flags(14, F)
        << Flags { F, F, T, F, F, F, F, F, F, F, F, F, F, F } << Indexes { 0, 13 };
    QTest::newRow("wanted off, not offered, on in the module: left on and named")
        << status << control << Flags(14, F) << Flags { F, T, F, F, F, F, F, F, F, F, F, F, F, F }
        << Flags { F, T, F, F, F, F, F, F, F, F, F, F, F, F } << Indexes { 1 };
    QTest::newRow("not offered but already as wanted: nothing to name")
        << status << control << Flags { F, T, F, F, F, F, F, F, F, F, F, F, F, F }
        << Flags { F, T, F, F, F, F, F, F, F, F, F, F, F, F }
        << Flags { F, T, F, F, F, F, F, F, F, F, F, F, F, F } << Indexes {};
    // With no codes, every index falls back to the module's off flag, and since all 14 wanted
    // flags differ from it, all 14 indexes are named.
    QTest::newRow("a car that offers nothing writes nothing of the preset")
        << Codes {} << Codes {} << Flags(14, T) << Flags(14, F) << Flags(14, F)
        << Indexes { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
}

void tst_PresetPlan::settingsTheCarDoesNotOfferAreLeftAsTheModuleHasThem()
{
    QFETCH(Codes, status);
    QFETCH(Codes, control);
    QFETCH(Flags, wanted);
    QFETCH(Flags, current);
    QFETCH(Flags, planned);
    QFETCH(Indexes, leftOut);

    const PresetPlan plan(preset(wanted), current, CarOffer { status, control });

    QVERIFY(plan.carKnown());
    QCOMPARE(plan.carNumber(), quint16(102));
    QCOMPARE(plan.settings(), planned);
    QCOMPARE(plan.leftOut(), leftOut);
    const QString text = plan.leftOutText();
    // The text must be empty exactly when nothing was left out, and otherwise it must mention the
    // car name.
    QCOMPARE(text.isEmpty(), leftOut.isEmpty());
    if (!leftOut.isEmpty())
        QVERIFY2(text.contains(QStringLiteral("ГАЗ Газель Next")), qPrintable(text));
}

void tst_PresetPlan::aCarTheDatabaseLacksIsRefused()
{
    const Flags current { T, F, T, F, T, F, T, F, T, F, T, F, T, F };
    // Passing std::nullopt instead of a CarOffer gives the plan no offer at all, as for a car
    // without a database record.
    const PresetPlan plan(preset(Flags(14, T)), current, std::nullopt);
    QVERIFY(!plan.carKnown());
    QCOMPARE(plan.settings(), current); // nothing of the preset is planned
    QVERIFY2(plan.unknownCarText().contains(QStringLiteral("102"))
            && plan.unknownCarText().contains(QStringLiteral("Газель")),
        qPrintable(plan.unknownCarText()));
}

QTEST_GUILESS_MAIN(tst_PresetPlan)
#include "tst_presetplan.moc"
