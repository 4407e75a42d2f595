/*
 * Registers the cursor-shape item for QML and sets the item's cursor only when the requested shape
 * differs from the last one set.
 */
#include "qtvtcursorshapearea.h"

#include <QCursor>
#include <QtQml>

QtvtCursorShapeArea::QtvtCursorShapeArea(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void QtvtCursorShapeArea::registerQmlType()
{
    qmlRegisterType<QtvtCursorShapeArea>("CustomComponents", 1, 0, "CursorShapeArea");
}

Qt::CursorShape QtvtCursorShapeArea::cursorShape() const { return cursor().shape(); }

void QtvtCursorShapeArea::setCursorShape(Qt::CursorShape shape)
{
    if (currentShape == static_cast<qint32>(shape))
        return;
    setCursor(QCursor(shape));
    currentShape = shape;
    emit cursorShapeChanged();
}
