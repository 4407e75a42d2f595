/*
 * Tests ListModel and ListProxyModel with ListObject items parented to a QObject that init creates
 * and cleanup deletes. Because the items outlive the model, the tests can show that clear forgets
 * rows without deleting them. The cases cover role numbers and names, flags, the single checked
 * row with its signals and resets, and row lookup, including the fallback to row 0. Renamed items
 * must notify views. The proxy is checked for mapping the checked row between proxy and source
 * rows under filtering and case-insensitive sorting.
 */
#include "listmodel.h"
#include "listobject.h"
#include "listproxymodel.h"

#include <QSignalSpy>
#include <QTest>

// The car list model and its proxy, with items owned by the test.
class tst_ListModel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyModel();
    void roles_data();
    void roles();
    void flags();
    void setChecked_data();
    void setChecked();
    void addCheckedItem();
    void clearForgetsRows();
    void getItem_data();
    void getItem();
    void renamedRowNotifiesViews();

    void proxyFilterAndChecked();
    void proxySortIsCaseInsensitive();
    void proxyResort();

private:
    ListObject* car(const QString& name, quint16 number = 0);
    void fill(ListModel& model, const QStringList& names);
    void configure(ListProxyModel& proxy, ListModel& model);
    QStringList proxyNames(const ListProxyModel& proxy) const;

    QObject* owner = nullptr;
    // Every car made by car() points at these member lists; roles_data expects the same values
    // back.
    QList<QVariant> status { 1, 0, 0, 0, 0, 0, 1 };
    QList<QVariant> control { 0, 1, 0, 0, 0, 0 };
    QList<QVariant> statusComment { "doors", "", "", "", "", "", "engine" };
    QList<QVariant> controlComment { "", "alarm", "", "", "", "" };
};

void tst_ListModel::init() { owner = new QObject; }

void tst_ListModel::cleanup() { delete owner; }

ListObject* tst_ListModel::car(const QString& name, quint16 number)
{
    return new ListObject(name, number, &status, &control, &statusComment, &controlComment, owner);
}

void tst_ListModel::fill(ListModel& model, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        model.addItem(car(names[i], quint16(1000 + i)));
}

void tst_ListModel::configure(ListProxyModel& proxy, ListModel& model)
{
    proxy.setSourceModel(&model);
    // Dynamic sorting and filtering make inserted and renamed rows take their place without a
    // manual re-sort.
    proxy.setDynamicSortFilter(true);
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setFilterKeyColumn(0);
}

QStringList tst_ListModel::proxyNames(const ListProxyModel& proxy) const
{
    QStringList names;
    for (int row = 0; row < proxy.rowCount(); ++row)
        names << proxy.index(row, 0).data().toString();
    return names;
}

void tst_ListModel::emptyModel()
{
    ListModel model;
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.getChecked(), -1);
    QVERIFY(!model.data(model.index(0, 0)).isValid());
    QVERIFY(!model.data(QModelIndex(), ListModel::NumberRole).isValid());
    // On an empty model getItem gives nullptr, unlike the row-0 fallback that getItem_data shows
    // for a filled one.
    QCOMPARE(model.getItem(0), nullptr);
    QCOMPARE(model.getItem(-1), nullptr);
}

void tst_ListModel::roles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("roleName");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("name") << 0 << QByteArray("name") << QVariant(QStringLiteral("Лада Веста"));
    QTest::newRow("number") << 33 << QByteArray("number") << QVariant(1234);
    QTest::newRow("checked") << 34 << QByteArray("checked") << QVariant(true);
    QTest::newRow("enabled") << 35 << QByteArray("enabled") << QVariant(false);
    QTest::newRow("status") << 36 << QByteArray("status")
                            << QVariant(QVariantList { 1, 0, 0, 0, 0, 0, 1 });
    QTest::newRow("control") << 37 << QByteArray("control")
                             << QVariant(QVariantList { 0, 1, 0, 0, 0, 0 });
    QTest::newRow("statusComment")
        << 38 << QByteArray("statusComment")
        << QVariant(QVariantList { "doors", "", "", "", "", "", "engine" });
    QTest::newRow("controlComment") << 39 << QByteArray("controlComment")
                                    << QVariant(QVariantList { "", "alarm", "", "", "", "" });
    QTest::newRow("enabledSettings") << 40 << QByteArray("enabledSettings") << QVariant(true);
    // Role numbers 1, 32 and 41 lie outside 33 to 40 and have no name. data still returns int 0
    // for them, not an invalid value.
    QTest::newRow("unknown 1") << 1 << QByteArray() << QVariant(0);
    QTest::newRow("unknown 32") << 32 << QByteArray() << QVariant(0);
    QTest::newRow("unknown 41") << 41 << QByteArray() << QVariant(0);
}

void tst_ListModel::roles()
{
    QFETCH(int, role);
    QFETCH(QByteArray, roleName);
    QFETCH(QVariant, value);
    ListModel model;
    ListObject* item = car(QStringLiteral("Лада Веста"), 1234);
    item->setChecked(true);
    item->setEnabled(false);
    model.addItem(item);

    QCOMPARE(model.roleNames().value(role), roleName);
    const QVariant data = model.data(model.index(0, 0), role);
    // Comparing the type keeps an int 0 from passing for any other type.
    QCOMPARE(data.metaType(), value.metaType());
    QCOMPARE(data, value);
    // A row past the end gives an invalid value for every role.
    QVERIFY(!model.data(model.index(1, 0), role).isValid());
}

void tst_ListModel::flags()
{
    ListModel model;
    fill(model, { "A" });
    // An invalid index is only enabled; real rows are also selectable, editable and childless.
    QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsEnabled);
    QCOMPARE(model.flags(model.index(0, 0)),
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsEditable);
}

void tst_ListModel::setChecked_data()
{
    QTest::addColumn<int>("before"); // checked row before the call, -1 none
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("changes");
    QTest::newRow("another row") << 0 << 2 << 2 << 1;
    QTest::newRow("the checked row again") << 2 << 2 << 2 << 0;
    // -1 clears the choice and emits one checkedChange.
    QTest::newRow("none") << 2 << -1 << -1 << 1;
    // An out-of-range row also clears the choice instead of being ignored.
    QTest::newRow("past the end") << 2 << 5 << -1 << 1;
    QTest::newRow("first choice") << -1 << 3 << 3 << 1;
    QTest::newRow("none again") << -1 << -1 << -1 << 0;
}

void tst_ListModel::setChecked()
{
    QFETCH(int, before);
    QFETCH(int, index);
    QFETCH(int, after);
    QFETCH(int, changes);
    ListModel model;
    fill(model, { "A", "B", "C", "D", "E" });
    // Set before the spies exist, so this call is not counted.
    model.setChecked(before);
    QSignalSpy checkedChange(&model, &ListModel::checkedChange);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QList<QSignalSpy*> itemSignals;
    for (int row = 0; row < 5; ++row)
        itemSignals << new QSignalSpy(model.getItem(row), &ListObject::checkedChanged);

    model.setChecked(index);

    QCOMPARE(model.getChecked(), after);
    QCOMPARE(checkedChange.count(), changes);
    QCOMPARE(reset.count(), 1); // views reload on every call
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(model.getItem(row)->checked(), row == after);
        // Only the previously and newly checked items emit checkedChanged, and none do when the
        // choice stays the same.
        const bool touched = before != after && (row == before || row == after);
        QCOMPARE(itemSignals[row]->count(), touched ? 1 : 0);
    }
    qDeleteAll(itemSignals);
}

void tst_ListModel::addCheckedItem()
{
    ListModel model;
    fill(model, { "A", "B", "C" });
    model.setChecked(1);
    QStringList order;
    connect(&model, &ListModel::checkedChange, this, [&] { order << "checkedChange"; });
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&] { order << "rowsInserted"; });
    ListObject* fourth = car("D");
    fourth->setChecked(true);

    model.addItem(fourth);

    // Adding a checked item moves the choice to the new row, and checkedChange comes before
    // rowsInserted.
    QCOMPARE(model.getChecked(), 3);
    QCOMPARE(order, (QStringList { "checkedChange", "rowsInserted" }));
    QVERIFY(model.getItem(1)->checked()); // the earlier choice is not unchecked
    model.addItem(car("E")); // an unchecked item changes nothing
    QCOMPARE(model.getChecked(), 3);
    // Adding E records only rowsInserted, so the list grows from two entries to three.
    QCOMPARE(order.size(), 3);
}

void tst_ListModel::clearForgetsRows()
{
    ListModel model;
    fill(model, { "A", "B" });
    model.setChecked(1);
    ListObject* second = model.getItem(1);
    QSignalSpy checkedChange(&model, &ListModel::checkedChange);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.clear();

    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.getChecked(), -1);
    // clear leaves the item's own checked flag set and emits no checkedChange, only one reset.
    QVERIFY(second->checked());
    QCOMPARE(checkedChange.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(second->parent(), owner); // forgotten, not deleted
}

void tst_ListModel::getItem_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "A";
    QTest::newRow("last") << 2 << "C";
    // Out-of-range rows fall back to row 0.
    QTest::newRow("negative gives row 0") << -1 << "A";
    QTest::newRow("count gives row 0") << 3 << "A";
}

void tst_ListModel::getItem()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    ListModel model;
    fill(model, { "A", "B", "C" });
    QCOMPARE(model.getItem(row)->name(), name);
}

void tst_ListModel::renamedRowNotifiesViews()
{
    ListModel model;
    fill(model, { "A", "B" });
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    model.getItem(1)->setName("B (N 1001)");
    QCOMPARE(dataChanged.count(), 1);
    // The signal's first argument is the index of the renamed item's row.
    QCOMPARE(dataChanged.at(0).at(0).value<QModelIndex>().row(), 1);

    model.clear(); // forgotten rows no longer reach the views
    ListObject* orphan = car("X");
    model.addItem(orphan);
    model.clear();
    orphan->setName("Y");
    // Still the single earlier signal: renaming an item after clear reaches no view.
    QCOMPARE(dataChanged.count(), 1);
}

void tst_ListModel::proxyFilterAndChecked()
{
    ListModel model;
    ListProxyModel proxy;
    configure(proxy, model);
    fill(model, { "Camry", "Lancer", "Accord" });
    model.setChecked(1);

    // Only the first name contains "ca" in any case, so the checked row 1 is hidden.
    proxy.setFilterFixedString("ca");

    QCOMPARE(proxyNames(proxy), QStringList { "Camry" });
    QCOMPARE(proxy.getChecked(), -1); // Lancer is filtered out
    // Proxy row 0 maps to source row 0, which also unchecks source row 1.
    proxy.setChecked(0);
    QCOMPARE(model.getChecked(), 0);
    QVERIFY(model.getItem(0)->checked());
    QVERIFY(!model.getItem(1)->checked());
    QCOMPARE(proxy.getChecked(), 0);
    proxy.setChecked(4); // no such proxy row: nothing is chosen
    QCOMPARE(model.getChecked(), -1);
    QVERIFY(!model.getItem(0)->checked());
}

void tst_ListModel::proxySortIsCaseInsensitive()
{
    ListModel model;
    ListProxyModel proxy;
    configure(proxy, model);
    fill(model, { "BMW", "audi", "Chery" });
    model.setChecked(0);

    proxy.sort(0, Qt::AscendingOrder);

    QCOMPARE(proxyNames(proxy), (QStringList { "audi", "BMW", "Chery" }));
    // Sorting moves source row 0 to proxy row 1, and getChecked answers in proxy rows.
    QCOMPARE(proxy.getChecked(), 1);
    // Proxy row 2 is source row 2 here, so the two indexes happen to match.
    proxy.setChecked(2);
    QCOMPARE(model.getChecked(), 2);
    QVERIFY(model.getItem(2)->checked());
}

void tst_ListModel::proxyResort()
{
    ListModel model;
    ListProxyModel proxy;
    configure(proxy, model);
    fill(model, { "Kia", "Lada" });
    proxy.sort(0, Qt::AscendingOrder);
    QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);

    model.addItem(car("Audi")); // inserted rows take their sorted place
    // Source row 1 is the second name filled, which becomes Volvo.
    model.getItem(1)->setName("Volvo"); // and so do renamed ones
    QCOMPARE(proxyNames(proxy), (QStringList { "Audi", "Kia", "Volvo" }));

    // resetModel emits one modelReset on the proxy and keeps the sorted order.
    proxy.resetModel();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(proxyNames(proxy), (QStringList { "Audi", "Kia", "Volvo" }));
}

QTEST_GUILESS_MAIN(tst_ListModel)
#include "tst_listmodel.moc"
