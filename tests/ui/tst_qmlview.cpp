/*
 * Checks that QMLView publishes itself as the "view" context property, and that a close from the
 * window system only emits s_close and leaves the window shown, again on a second close.
 */
#include "qmlview.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

class TestQmlView : public QObject {
    Q_OBJECT

private slots:
    void publishesItselfAsView();
    void closeRequestStaysOpenAndReports();
};

void TestQmlView::publishesItselfAsView()
{
    QMLView view;
    QCOMPARE(view.rootContext()->contextProperty("view").value<QObject*>(), &view);
}

void TestQmlView::closeRequestStaysOpenAndReports()
{
    QMLView view;
    // A data: URL carries the QML inline, so no file is needed.
    view.setSource(QUrl("data:text/plain,import QtQuick; Rectangle { width: 50; height: 40 }"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy closes(&view, &QMLView::s_close);

    view.close();
    QCOMPARE(closes.count(), 1);
    QVERIFY(view.isVisible());

    view.close();
    QCOMPARE(closes.count(), 2);
    QVERIFY(view.isVisible());
}

QTEST_MAIN(TestQmlView)
#include "tst_qmlview.moc"
