/*
 * Checks QtvtCursorShapeArea as a QML type. Its import fails until registerQmlType() has run, and
 * cursorShapeChanged fires only when the stored shape changes, whether the setter is called
 * directly or QML assigns the declared value during creation. The tests depend on slot order,
 * since QTest runs private slots as declared: importFailsBeforeRegistration must run before
 * registrationMakesTheImportWork registers the type for the whole process.
 * arrowDeclaredInQmlNotifiesOnce registers a subclass under a module name of its own so it touches
 * neither.
 */
#include "qtvtcursorshapearea.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace {
// One QML source for both the unregistered and the registered case; a copy with the module name
// swapped serves the counting subclass.
const QByteArray arrowArea = "import QtQuick\n"
                             "import CustomComponents 1.0\n"
                             "CursorShapeArea {\n"
                             "    cursorShape: Qt.ArrowCursor\n"
                             "}\n";
}

class TestQtvtCursorShapeArea : public QObject {
    Q_OBJECT

private slots:
    void importFailsBeforeRegistration();
    void notifiesOncePerRealChange_data();
    void notifiesOncePerRealChange();
    void arrowDeclaredInQmlNotifiesOnce();
    void registrationMakesTheImportWork();
};

void TestQtvtCursorShapeArea::importFailsBeforeRegistration()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(arrowArea, QUrl());
    QVERIFY(component.isError());
}

void TestQtvtCursorShapeArea::notifiesOncePerRealChange_data()
{
    QTest::addColumn<QList<int>>("shapes");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<int>("finalShape");

    // One notification even though the getter already reads arrow on a new item: the first
    // assignment is still told. The final shape 0 is Qt::ArrowCursor.
    QTest::newRow("arrow on a new item") << QList<int> { Qt::ArrowCursor } << 1 << 0;
    QTest::newRow("same shape twice")
        << QList<int> { Qt::OpenHandCursor, Qt::OpenHandCursor } << 1 << int(Qt::OpenHandCursor);
    // Three notifications, one for each shape that differs from the one before, even though the
    // shape ends where it began.
    QTest::newRow("open, closed, open") << QList<int> { Qt::OpenHandCursor, Qt::ClosedHandCursor,
        Qt::OpenHandCursor } << 3 << int(Qt::OpenHandCursor);
}

void TestQtvtCursorShapeArea::notifiesOncePerRealChange()
{
    QFETCH(QList<int>, shapes);
    QFETCH(int, notifications);
    QFETCH(int, finalShape);

    QtvtCursorShapeArea area;
    QCOMPARE(area.cursorShape(), Qt::ArrowCursor);
    QSignalSpy changes(&area, &QtvtCursorShapeArea::cursorShapeChanged);
    for (int shape : shapes)
        area.setCursorShape(static_cast<Qt::CursorShape>(shape));
    QCOMPARE(changes.count(), notifications);
    QCOMPARE(int(area.cursorShape()), finalShape);
}

namespace {
// Counts notifications from the moment of construction, before QML assigns the declared values
// and before any QML handler could be connected.
class CountedArea : public QtvtCursorShapeArea {
public:
    // Static because QML creates the instance and the lambda has no object to count into; nothing
    // resets it, so the expected count of 1 assumes one CountedArea is made per run.
    static inline int notifications = 0;
    explicit CountedArea(QQuickItem* parent = nullptr)
        : QtvtCursorShapeArea(parent)
    {
        // Connected in the constructor so the values QML assigns while creating the item are
        // counted too.
        connect(this, &QtvtCursorShapeArea::cursorShapeChanged, [] { ++notifications; });
    }
};
}

void TestQtvtCursorShapeArea::arrowDeclaredInQmlNotifiesOnce()
{
    // Its own module name, so this registration does not make the CustomComponents import work
    // before registrationMakesTheImportWork runs.
    qmlRegisterType<CountedArea>("CountedComponents", 1, 0, "CursorShapeArea");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        QByteArray(arrowArea).replace("CustomComponents", "CountedComponents"), QUrl());
    QScopedPointer<QObject> area(component.create());
    QVERIFY2(area, qPrintable(component.errorString()));
    // The declared arrow notifies once, as the first setter call does in the data-driven test.
    QCOMPARE(CountedArea::notifications, 1);

    // The declared arrow is now the stored shape: assigning it again changes nothing.
    area->setProperty("cursorShape", int(Qt::ArrowCursor));
    QCOMPARE(CountedArea::notifications, 1);
}

void TestQtvtCursorShapeArea::registrationMakesTheImportWork()
{
    QtvtCursorShapeArea::registerQmlType();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(arrowArea, QUrl());
    QScopedPointer<QObject> area(component.create());
    QVERIFY2(qobject_cast<QtvtCursorShapeArea*>(area.data()), qPrintable(component.errorString()));
}

QTEST_MAIN(TestQtvtCursorShapeArea)
#include "tst_qtvtcursorshapearea.moc"
