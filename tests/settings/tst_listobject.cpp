/*
 * Tests ListObject's meta-object, constructors and setters, and after each write checks which
 * notify signals fired. AllSignals spies on every property the class declares itself. Car items
 * are built over four caller-owned lists that the item reads and writes in place, so one set of
 * lists can back several items. Settings items are built from a name and a checked flag and hold
 * no lists. A write that compares equal must leave the stored entries and the signals untouched.
 */
#include "listobject.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

// Every notify signal of an item, spied on at once, so a test can say "exactly this one".
class AllSignals {
public:
    // Starts at propertyOffset, so only properties declared by the item's own class are spied, not
    // QObject's objectName. Each spy counts from construction, so build this after any setup
    // writes.
    explicit AllSignals(ListObject* item)
    {
        const QMetaObject* meta = item->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            spies.emplace_back(
                property.name(), std::make_unique<QSignalSpy>(item, property.notifySignal()));
        }
    }
    // name -> count, for the properties that signalled
    QMap<QString, int> fired() const
    {
        QMap<QString, int> counts;
        for (const auto& [name, spy] : spies) {
            // Zero counts are left out, so an empty map means nothing signalled. A one-entry map
            // with value 1 means exactly one property signalled, once.
            if (spy->count())
                counts[name] = int(spy->count());
        }
        return counts;
    }

private:
    // One spy per property, keyed by property name in declaration order. The unique_ptr keeps each
    // QObject spy at a fixed address while the vector grows.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
};

class tst_ListObject : public QObject {
    Q_OBJECT
private slots:
    void propertiesInOrder();
    void construction();
    void scalarWrite_data();
    void scalarWrite();
    void listWrite_data();
    void listWrite();
    void listWriteSharedByHolders();
    void settingsItemHasNoLists();
};

// Names and notify signal names are compared as ordered lists. Reordering the declarations, or
// naming a notify signal other than the property name plus Changed, fails this test.
void tst_ListObject::propertiesInOrder()
{
    const QMetaObject& meta = ListObject::staticMetaObject;
    const QStringList expected = { "name", "number", "status", "control", "statusComment",
        "controlComment", "checked", "enabled", "enabledSettings" };
    QStringList names;
    QStringList notifies;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        names << meta.property(i).name();
        notifies << QString::fromLatin1(meta.property(i).notifySignal().name());
    }
    QCOMPARE(names, expected);
    QStringList expectedNotifies;
    for (const QString& name : expected)
        expectedNotifies << name + "Changed";
    QCOMPARE(notifies, expectedNotifies);
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 9); // the nine signals, nothing else
}

// The seven-argument constructor takes a name, a number, the four lists by pointer and a parent.
// The three-argument one takes a name, the checked state and a parent, and leaves number at 0.
void tst_ListObject::construction()
{
    QObject owner;
    QList<QVariant> status { 1, 0 }, control { 1 }, statusComment { "a", "" },
        controlComment { "" };
    auto* car = new ListObject(
        "Kia Rio", 1234, &status, &control, &statusComment, &controlComment, &owner);
    QCOMPARE(car->parent(), &owner);
    QCOMPARE(car->name(), QString("Kia Rio"));
    QCOMPARE(car->number(), quint16(1234));
    QCOMPARE(car->checked(), false);
    QCOMPARE(car->enabled(), true);
    QCOMPARE(car->enabledSettings(), true);
    QCOMPARE(&car->status(), &status); // the shared list itself, not a copy
    // Read through the property system, the comment list comes back as a QVariantList with the
    // same entries.
    QCOMPARE(car->property("statusComment").toList(), statusComment);

    auto* setting = new ListObject(QStringLiteral("Двери"), true, &owner);
    QCOMPARE(setting->number(), quint16(0));
    QCOMPARE(setting->checked(), true);
    QCOMPARE(setting->enabled(), true);
    QCOMPARE(setting->enabledSettings(), true);
    // Parented to owner like the others, so it is deleted with owner even though no pointer to it
    // is kept.
    QVERIFY(!(new ListObject("off", false, &owner))->checked());
}

// Each row writes one scalar property of a fresh car item. changes says whether the value differs
// from the start value, so exactly one notify signal is expected, or none for an equal value.
void tst_ListObject::scalarWrite_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changes");
    // The car item starts as: name "Lada", number 101, unchecked, enabled, enabledSettings.
    QTest::newRow("same name") << "name" << QVariant("Lada") << false;
    QTest::newRow("new name") << "name" << QVariant(QStringLiteral("Лада")) << true;
    QTest::newRow("same number") << "number" << QVariant::fromValue(quint16(101)) << false;
    QTest::newRow("new number") << "number" << QVariant::fromValue(quint16(102)) << true;
    QTest::newRow("same checked") << "checked" << QVariant(false) << false;
    QTest::newRow("new checked") << "checked" << QVariant(true) << true;
    QTest::newRow("same enabled") << "enabled" << QVariant(true) << false;
    QTest::newRow("new enabled") << "enabled" << QVariant(false) << true;
    QTest::newRow("same enabledSettings") << "enabledSettings" << QVariant(true) << false;
    QTest::newRow("new enabledSettings") << "enabledSettings" << QVariant(false) << true;
}

void tst_ListObject::scalarWrite()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(bool, changes);
    QList<QVariant> a, b, c, d;
    // Empty lists are enough, since only scalar properties are written here.
    ListObject item("Lada", 101, &a, &b, &c, &d, nullptr);
    AllSignals spies(&item);

    // setProperty returns true only when a declared property of that name was written. A
    // misspelled row name would add a dynamic property and fail here.
    QVERIFY(item.setProperty(property.toLatin1(), value));

    QMap<QString, int> expected;
    if (changes)
        expected[property] = 1;
    QCOMPARE(spies.fired(), expected);
    // Holds for both kinds of row: an equal write leaves the same value, and a new one is stored.
    QCOMPARE(item.property(property.toLatin1()), value);
}

// stored is put straight into the list behind the item, and written goes through setProperty.
// changes is the expected result of comparing the two.
void tst_ListObject::listWrite_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariantList>("stored");
    QTest::addColumn<QVariantList>("written");
    QTest::addColumn<bool>("changes");
    const QVariantList ints { 0, 1, 1 };
    QTest::newRow("flags: same ints") << "status" << ints << QVariantList { 0, 1, 1 } << false;
    // Flags compare as integers, so the texts "0", "1", "1" equal the stored ints 0, 1, 1, and
    // nothing is written or signalled.
    QTest::newRow("flags: texts equal as ints")
        << "status" << ints << QVariantList { "0", "1", "1" } << false;
    QTest::newRow("flags: stored texts read as ints")
        << "control" << QVariantList { "1", "0" } << QVariantList { 1, 0 } << false;
    QTest::newRow("flags: one differs") << "control" << ints << QVariantList { 0, 1, 0 } << true;
    QTest::newRow("flags: other length") << "status" << ints << QVariantList { 0, 1 } << true;
    QTest::newRow("flags: empty over empty")
        << "status" << QVariantList {} << QVariantList {} << false;
    QTest::newRow("flags: empty over full") << "control" << ints << QVariantList {} << true;
    const QVariantList texts { "doors", "" };
    QTest::newRow("comments: same") << "statusComment" << texts << texts << false;
    QTest::newRow("comments: different text")
        << "controlComment" << texts << QVariantList { "door", "" } << true;
    // Comments compare as QVariants: a text and a byte array are different values.
    QTest::newRow("comments: other variant type")
        << "statusComment" << texts << QVariantList { QByteArray("doors"), QString() } << true;
    // No change is expected although the types differ, so the comment comparison must treat the
    // text "1" and the integer 1 as equal.
    QTest::newRow("comments: text equal to number")
        << "statusComment" << QVariantList { "1" } << QVariantList { 1 } << false;
    QTest::newRow("comments: empty over empty")
        << "controlComment" << QVariantList {} << QVariantList {} << false;
    QTest::newRow("comments: empty over full")
        << "statusComment" << texts << QVariantList {} << true;
}

void tst_ListObject::listWrite()
{
    QFETCH(QString, property);
    QFETCH(QVariantList, stored);
    QFETCH(QVariantList, written);
    QFETCH(bool, changes);
    QList<QVariant> status, control, statusComment, controlComment;
    ListObject item("Lada", 101, &status, &control, &statusComment, &controlComment, nullptr);
    QMap<QString, QList<QVariant>*> lists { { "status", &status }, { "control", &control },
        { "statusComment", &statusComment }, { "controlComment", &controlComment } };
    // The backing list for the row's property, filled directly so the write under test starts from
    // stored without going through the setter.
    QList<QVariant>* held = lists.value(property);
    *held = stored;
    // Created after that fill, so only the setProperty call is counted.
    AllSignals spies(&item);

    QVERIFY(item.setProperty(property.toLatin1(), written));

    QMap<QString, int> expected;
    if (changes)
        expected[property] = 1;
    QCOMPARE(spies.fired(), expected);
    // Unchanged lists keep their entries exactly (types included); changed ones take the new.
    const QVariantList now = *held;
    // An equal write must keep stored as it was, not replace it with equal-comparing written
    // values.
    const QVariantList wanted = changes ? written : stored;
    QCOMPARE(now.size(), wanted.size());
    // The metatype check catches a write that kept equal values but swapped their types, such as
    // stored ints 0, 1, 1 overwritten by the texts "0", "1", "1".
    for (int i = 0; i < now.size(); ++i)
        QCOMPARE(now[i].metaType(), wanted[i].metaType());
    QCOMPARE(now, wanted);
}

// Both items point at the same four lists, so a write through first is seen through second at the
// same address. Going from status {1,0,0} to {1,1} changes the length, so first does change.
void tst_ListObject::listWriteSharedByHolders()
{
    QList<QVariant> status { 1, 0, 0 }, control, statusComment, controlComment;
    ListObject first("A", 1, &status, &control, &statusComment, &controlComment, nullptr);
    ListObject second("B", 2, &status, &control, &statusComment, &controlComment, nullptr);
    QSignalSpy secondSignal(&second, &ListObject::statusChanged);

    first.setStatus({ 1, 1 });

    QCOMPARE(second.status(), (QVariantList { 1, 1 }));
    QCOMPARE(&second.status(), &status);
    QCOMPARE(secondSignal.count(), 0); // only the item written through signals
}

// An item made with the name-and-checked constructor has no lists. Its list setters neither store
// nor signal, and its list getters return empty lists.
void tst_ListObject::settingsItemHasNoLists()
{
    ListObject item("Двери", true, nullptr);
    AllSignals spies(&item);
    item.setStatus({ 1 });
    item.setControlComment({ "x" });
    QVERIFY(item.status().isEmpty());
    QVERIFY(item.controlComment().isEmpty());
    QVERIFY(spies.fired().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ListObject)
#include "tst_listobject.moc"
