/*
 * Checks the lists FeatureLists builds for the settings panel and the tables. These are the
 * fourteen settings with their names, owner and starting states, and the order of the status and
 * control columns. It also checks that resetToDefaults emits checkedChanged only for items it
 * actually changes. A last group checks the proxy that configureProxy sets up, which sorts and
 * filters model names without regard to case, in Latin and Cyrillic alike.
 */
#include "featurelists.h"
#include "listmodel.h"
#include "listobject.h"
#include "listproxymodel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestFeatureLists : public QObject {
    Q_OBJECT

private slots:
    void settingsStartAtTheirDefaults();
    void tableColumnsInOrder();
    void resetSignalsOnlyChangedItems_data();
    void resetSignalsOnlyChangedItems();
    void proxyFiltersAndSortsIgnoringCase_data();
    void proxyFiltersAndSortsIgnoringCase();
};

void TestFeatureLists::settingsStartAtTheirDefaults()
{
    QObject owner;
    // The list itself belongs to the unique_ptr, while every item is a child of owner, as the loop
    // below checks.
    std::unique_ptr<QObjectList> list(FeatureLists::createSettingsList(&owner));
    QCOMPARE(list->size(), 14);
    const QStringList names = FeatureLists::settingsNames();
    QCOMPARE(names.first(), QString("Педаль тормоза"));
    QCOMPARE(names[12], QString("Функция \"Комфорт\""));
    QCOMPARE(names.last(), QString("Управление штатной сигнализацией"));
    for (int index = 0; index < list->size(); ++index) {
        auto* item = qobject_cast<ListObject*>(list->at(index));
        QVERIFY(item);
        QCOMPARE(item->parent(), &owner);
        QCOMPARE(item->name(), names[index]);
        // Items 11 and 13 start unchecked, matching the 2 at those places in settingsDefaults;
        // every 1 there is an item that starts checked.
        QCOMPARE(item->checked(), index != 11 && index != 13);
        QCOMPARE(item->number(), quint16(0));
        QVERIFY(item->enabled());
        QVERIFY(item->enabledSettings());
    }
    QCOMPARE(FeatureLists::settingsDefaults(),
        (QList<quint8> { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2 }));
}

void TestFeatureLists::tableColumnsInOrder()
{
    QCOMPARE(FeatureLists::statusNames(),
        (QStringList { "Двери", "Багажник", "Капот", "Зажигание", "Педаль тормоза",
            "Стояночный тормоз", "Двигатель заведен" }));
    QCOMPARE(FeatureLists::controlNames(),
        (QStringList { "Управление центральным замком", "Управление штатной сигнализацией",
            "Управление аварийной световой сигнализацией", "Последовательное открывание дверей",
            "Отпереть багажник", "Функция \"Комфорт\"" }));
}

void TestFeatureLists::resetSignalsOnlyChangedItems_data()
{
    QTest::addColumn<QList<int>>("toggled");

    QTest::newRow("nothing toggled") << QList<int> {};
    QTest::newRow("one on item switched off") << QList<int> { 3 };
    QTest::newRow("both off items switched on") << QList<int> { 11, 13 };
    QTest::newRow("mixed") << QList<int> { 0, 7, 11, 12 };
}

void TestFeatureLists::resetSignalsOnlyChangedItems()
{
    QFETCH(QList<int>, toggled);

    QObject owner;
    std::unique_ptr<QObjectList> list(FeatureLists::createSettingsList(&owner));
    // Items are toggled before the spies exist, so only signals emitted by resetToDefaults are
    // counted.
    for (int index : toggled) {
        auto* item = qobject_cast<ListObject*>(list->at(index));
        item->setChecked(!item->checked());
    }
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QObject* item : *list)
        spies.push_back(std::make_unique<QSignalSpy>(item, SIGNAL(checkedChanged())));

    FeatureLists::resetToDefaults(*list, FeatureLists::settingsDefaults());

    for (int index = 0; index < list->size(); ++index) {
        auto* item = qobject_cast<ListObject*>(list->at(index));
        QCOMPARE(item->checked(), index != 11 && index != 13);
        // A toggled item goes back to its default with exactly one checkedChanged; an untouched
        // item is already at its default and must stay silent.
        QCOMPARE(spies[index]->count(), toggled.contains(index) ? 1 : 0);
    }
}

void TestFeatureLists::proxyFiltersAndSortsIgnoringCase_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");

    // Case is ignored in sorting: audi comes before BMW, and Лада Веста comes before ЛАДА Гранта
    // by their second words.
    QTest::newRow("no filter, sorted")
        << "" << QStringList { "audi", "BMW", "Лада Веста", "ЛАДА Гранта" };
    QTest::newRow("latin, upper case") << "AU" << QStringList { "audi" };
    QTest::newRow("cyrillic, lower case") << "лада" << QStringList { "Лада Веста", "ЛАДА Гранта" };
    QTest::newRow("no match") << "volvo" << QStringList {};
}

void TestFeatureLists::proxyFiltersAndSortsIgnoringCase()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);

    // owner is declared before model and proxy, so owner and the items it owns are destroyed after
    // them.
    QObject owner;
    ListModel model;
    ListProxyModel proxy;
    FeatureLists::configureProxy(proxy, &model);
    // Names go in unsorted and in mixed case, so the sort, not the insertion order, sets the rows.
    for (const char* name : { "ЛАДА Гранта", "BMW", "audi", "Лада Веста" })
        model.addItem(new ListObject(
            QString::fromUtf8(name), 1000, nullptr, nullptr, nullptr, nullptr, &owner));

    proxy.sort(0, Qt::AscendingOrder);
    proxy.setFilterFixedString(filter);
    QStringList names;
    for (int row = 0; row < proxy.rowCount(); ++row)
        names << proxy.index(row, 0).data().toString();
    QCOMPARE(names, shown);
}

QTEST_MAIN(TestFeatureLists)
#include "tst_featurelists.moc"
