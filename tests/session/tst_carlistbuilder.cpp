/*
 * Checks CarListBuilder, which turns one car group read with the settings into rows of the car
 * list. Each test fills a CarData through the group helper and calls the builder's const methods
 * with a ListModel and a CarEntries, then reads the rows back by name. The data-driven tests trace
 * how status and control codes map to flag and comment columns, and how clashing names or numbers
 * are extended with the car number across calls. The last test checks ownership: rows belong to
 * the CarEntries, not to the model.
 */
#include "carentries.h"
#include "carlistbuilder.h"
#include "listmodel.h"
#include "listobject.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Car groups of the settings read turned into rows of the car list.
class tst_CarListBuilder : public QObject {
    Q_OBJECT
private slots:
    void flagsAndComments_data();
    void flagsAndComments();
    void carsOfAGroupShareItsLists();
    void carsEndAtNumberZeroOrAt512();
    void duplicates_data();
    void duplicates();
    void entriesReleaseItemsAndLists();

private:
    // The first list gives the seven status columns in order and the second the six control
    // columns. A code's place in its list is its column, so status code 2 is column 0 and 9 is
    // column 6.
    const CarListBuilder builder { { 2, 3, 4, 5, 7, 8, 9 }, { 1, 3, 5, 7, 9, 10 } };
};

struct Car {
    QString name;
    quint16 number;
};

static std::unique_ptr<CarData> group(const QList<Car>& cars)
{
    auto record = std::make_unique<CarData>();
    for (int i = 0; i < cars.size(); ++i) {
        record->names[i] = cars[i].name;
        record->numbers[i] = cars[i].number;
    }
    return record;
}

static QStringList names(ListModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.getItem(row)->name();
    return list;
}

void tst_CarListBuilder::flagsAndComments_data()
{
    QTest::addColumn<QList<quint8>>("status");
    QTest::addColumn<QStringList>("statusComment");
    QTest::addColumn<QVariantList>("flags");
    QTest::addColumn<QVariantList>("comments");
    // Code 2 goes to column 0 and code 9 to column 6, and comments pair with codes by position.
    QTest::newRow("codes 2 and 9") << QList<quint8> { 2, 9 } << QStringList { "doors", "engine" }
                                   << QVariantList { 1, 0, 0, 0, 0, 0, 1 }
                                   << QVariantList { "doors", "", "", "", "", "", "engine" };
    // 0x30 is in neither list and is skipped together with its comment "x". 8 is the sixth status
    // code, so its comment lands in column 5 whatever the input order.
    QTest::newRow("unknown codes ignored, order of the columns")
        << QList<quint8> { 0x30, 8, 2 } << QStringList { "x", QStringLiteral("ручник"), "d" }
        << QVariantList { 1, 0, 0, 0, 0, 1, 0 }
        << QVariantList { "d", "", "", "", "", QStringLiteral("ручник"), "" };
    // A repeated code keeps the first comment, and its flag stays 1.
    QTest::newRow("first occurrence counts")
        << QList<quint8> { 3, 3 } << QStringList { "first", "second" }
        << QVariantList { 0, 1, 0, 0, 0, 0, 0 } << QVariantList { "", "first", "", "", "", "", "" };
    // Code 4 has no comment at its position, so its flag is set and its comment is left empty.
    QTest::newRow("code without its comment")
        << QList<quint8> { 2, 4 } << QStringList { "doors" } << QVariantList { 1, 0, 1, 0, 0, 0, 0 }
        << QVariantList { "doors", "", "", "", "", "", "" };
    QTest::newRow("nothing") << QList<quint8> {} << QStringList {}
                             << QVariantList { 0, 0, 0, 0, 0, 0, 0 }
                             << QVariantList { "", "", "", "", "", "", "" };
}

void tst_CarListBuilder::flagsAndComments()
{
    QFETCH(QList<quint8>, status);
    QFETCH(QStringList, statusComment);
    QFETCH(QVariantList, flags);
    QFETCH(QVariantList, comments);
    auto record = group({});
    record->status = status;
    record->statusComment = statusComment;
    // The control side works the same way over the six control codes.
    record->control = status;
    record->controlComment = statusComment;

    QCOMPARE(builder.statusFlags(*record), flags);
    QCOMPARE(builder.statusComments(*record), comments);
    QCOMPARE(builder.controlFlags(*record).size(), 6);
    QCOMPARE(builder.controlComments(*record).size(), 6);
}

void tst_CarListBuilder::carsOfAGroupShareItsLists()
{
    ListModel model;
    CarEntries entries;
    auto record = group({ { QStringLiteral("Лада Веста"), 101 }, { "Kia Rio", 102 } });
    // Control codes 1 and 10 are the first and last of the control list, hence flags at columns 0
    // and 5 and the last comment "комфорт".
    record->control = { 1, 10 };
    record->controlComment = { QStringLiteral("замок"), QStringLiteral("комфорт") };

    builder.appendCars(*record, &model, &entries);

    QCOMPARE(names(model), (QStringList { QStringLiteral("Лада Веста"), "Kia Rio" }));
    ListObject* first = model.getItem(0);
    ListObject* second = model.getItem(1);
    QCOMPARE(first->number(), quint16(101));
    QCOMPARE(second->number(), quint16(102));
    // Rows are parented to the CarEntries, which lets the last test free them by deleting it.
    QCOMPARE(first->parent(), &entries);
    QVERIFY(!first->checked());
    QVERIFY(first->enabled() && first->enabledSettings());
    // Comparing addresses shows that both cars of the group use one list, not a copy each.
    QCOMPARE(&first->control(), &second->control());
    QCOMPARE(first->control(), (QVariantList { 1, 0, 0, 0, 0, 1 }));
    QCOMPARE(second->controlComment().last().toString(), QStringLiteral("комфорт"));
}

void tst_CarListBuilder::carsEndAtNumberZeroOrAt512()
{
    ListModel model;
    CarEntries entries;
    // A number of 0 ends the group, so C after it is never read.
    auto record = group({ { "A", 1 }, { "B", 2 }, { "not a car", 0 }, { "C", 3 } });
    builder.appendCars(*record, &model, &entries);
    QCOMPARE(names(model), (QStringList { "A", "B" }));

    ListModel full;
    auto big = std::make_unique<CarData>();
    // With no zero number, every one of the maxCars slots becomes a row.
    for (int i = 0; i < CarData::maxCars; ++i) {
        big->names[i] = QString::number(i);
        big->numbers[i] = quint16(1000 + i);
    }
    builder.appendCars(*big, &full, &entries);
    QCOMPARE(full.rowCount(), CarData::maxCars);
}

void tst_CarListBuilder::duplicates_data()
{
    QTest::addColumn<QList<Car>>("first");
    QTest::addColumn<QList<Car>>("second");
    QTest::addColumn<QStringList>("rows");
    // A clash on the name gives both rows the "(N number)" suffix, the earlier row included.
    QTest::newRow("same name") << QList<Car> { { "Kia Rio", 1234 } }
                               << QList<Car> { { "Kia Rio", 1235 } }
                               << QStringList { "Kia Rio (N 1234)", "Kia Rio (N 1235)" };
    // A clash on the number alone extends both names as well.
    QTest::newRow("same number") << QList<Car> { { "Kia Rio", 1234 } }
                                 << QList<Car> { { "Kia Ceed", 1234 } }
                                 << QStringList { "Kia Rio (N 1234)", "Kia Ceed (N 1234)" };
    QTest::newRow("Cyrillic names are compared as text")
        << QList<Car> { { QStringLiteral("Лада Нива"), 2001 } }
        << QList<Car> { { QStringLiteral("Лада Нива"), 2002 } }
        << QStringList { QStringLiteral("Лада Нива (N 2001)"),
               QStringLiteral("Лада Нива (N 2002)") };
    // Clashes inside a single call are found as well.
    QTest::newRow("within one group") << QList<Car> {} << QList<Car> { { "Rio", 1 }, { "Rio", 2 } }
                                      << QStringList { "Rio (N 1)", "Rio (N 2)" };
    // A third car of the name meets only extended names and keeps its own.
    QTest::newRow("third of a name")
        << QList<Car> { { "Rio", 1 }, { "Rio", 2 } } << QList<Car> { { "Rio", 3 } }
        << QStringList { "Rio (N 1)", "Rio (N 2)", "Rio" };
    QTest::newRow("distinct") << QList<Car> { { "Rio", 1 } } << QList<Car> { { "Ceed", 2 } }
                              << QStringList { "Rio", "Ceed" };
    // A name is text, never a pattern: "%2" in it stays as it is.
    QTest::newRow("percent sign in the name")
        << QList<Car> { { "Rio %2", 1 } } << QList<Car> { { "Rio %2", 2 } }
        << QStringList { "Rio %2 (N 1)", "Rio %2 (N 2)" };
}

void tst_CarListBuilder::duplicates()
{
    QFETCH(QList<Car>, first);
    QFETCH(QList<Car>, second);
    QFETCH(QStringList, rows);
    ListModel model;
    CarEntries entries;
    // Two calls use the same model and entries, so clashes are found against rows already there,
    // not only within one group.
    builder.appendCars(*group(first), &model, &entries);

    builder.appendCars(*group(second), &model, &entries);

    QCOMPARE(names(model), rows);
}

void tst_CarListBuilder::entriesReleaseItemsAndLists()
{
    ListModel model;
    auto* entries = new CarEntries;
    builder.appendCars(*group({ { "A", 1 } }), &model, entries);
    QPointer<ListObject> item = model.getItem(0);
    // The model is cleared first so that it keeps no pointer to the item that deleting entries
    // destroys. The QPointer then reads null.
    model.clear();
    delete entries;
    QVERIFY(item.isNull());
}

QTEST_GUILESS_MAIN(tst_CarListBuilder)
#include "tst_carlistbuilder.moc"
