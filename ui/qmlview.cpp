#include "qmlview.h"

#include <QCloseEvent>
#include <QQmlContext>

QMLView::QMLView(QWindow* parent)
    : QQuickView(parent)
{
    rootContext()->setContextProperty(QStringLiteral("view"), this);
}

bool QMLView::event(QEvent* event) { return QQuickView::event(event); }

void QMLView::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit s_close();
}

void QMLView::showEvent(QShowEvent* event)
{
    QQuickView::showEvent(event);
    // A translucent frameless window may come up with stale contents; draw it afresh at once.
    update();
}
