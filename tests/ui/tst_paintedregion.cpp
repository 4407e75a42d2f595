#include "paintedregion.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Two marked panels of 100 x 80, rounded by 8, side by side in a window of 300 x 100; the
// second sits inside a holder that moves it, as the main screen's right panel slides.
static const char screen[] = R"(
import QtQuick
import QtQuick.Window
import CustomComponents 1.0
Window {
    width: 300; height: 100; visible: true; color: "transparent"
    property alias holder: holder
    property alias second: second
    PaintedRegion { x: 10; y: 10; width: 100; height: 80; radius: 8 }
    Item {
        id: holder
        x: 150; y: 10
        Item {
            id: second
            width: 100; height: 80
            PaintedRegion { anchors.fill: parent; radius: 8 }
        }
    }
}
)";

class TestPaintedRegion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void maskFollowsTheMarks();
    void windowWithoutMarksTakesInputEverywhere();

private:
    QQmlEngine engine;
};

void TestPaintedRegion::initTestCase() { PaintedRegion::registerQmlType(); }

void TestPaintedRegion::maskFollowsTheMarks()
{
    QQmlComponent component(&engine);
    component.setData(screen, QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    auto* holder = object->property("holder").value<QQuickItem*>();
    auto* second = object->property("second").value<QQuickItem*>();

    auto takes = [window](int x, int y) { return window->mask().contains(QPoint(x, y)); };
    QVERIFY(takes(60, 50)); // inside the first panel
    QVERIFY(takes(10, 50)); // its left edge, away from the corners
    QVERIFY(takes(12, 12)); // inside the rounding
    QVERIFY(!takes(10, 10)); // the transparent corner pixel
    QVERIFY(!takes(130, 50)); // between the panels
    QVERIFY(takes(200, 50));
    QVERIFY(!takes(290, 50));

    holder->setX(190); // the holder moves, the mark inside it follows
    QVERIFY(!takes(160, 50));
    QVERIFY(takes(285, 50));

    second->setVisible(false); // a hidden panel takes no input
    QVERIFY(!takes(285, 50));
    QVERIFY(takes(60, 50));
    second->setVisible(true);
    QVERIFY(takes(285, 50));
}

void TestPaintedRegion::windowWithoutMarksTakesInputEverywhere()
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Window\n"
                      "Window { width: 200; height: 100; visible: true }",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QVERIFY(qobject_cast<QQuickWindow*>(object.get())->mask().isEmpty());
}

QTEST_MAIN(TestPaintedRegion)
#include "tst_paintedregion.moc"
