#pragma once

#include <QQuickItem>

// A QML element that sets the mouse cursor over its area; the screens switch it between an open
// and a closed hand while the user drags a list or presses the web link.
class QtvtCursorShapeArea : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(
        Qt::CursorShape cursorShape READ cursorShape WRITE setCursorShape NOTIFY cursorShapeChanged)

public:
    explicit QtvtCursorShapeArea(QQuickItem* parent = nullptr);

    // Makes the element known to QML as CursorShapeArea in "CustomComponents" 1.0; must run
    // before a screen that imports it is loaded.
    static void registerQmlType();

    Qt::CursorShape cursorShape() const;
    void setCursorShape(Qt::CursorShape shape);

signals:
    void cursorShapeChanged();

private:
    // -1 matches no shape, so the first assignment always takes effect, the arrow included.
    qint32 currentShape = -1;
};
