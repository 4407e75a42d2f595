#include "screentypes.h"

#include "buttoncode.h"
#include "paintedregion.h"
#include "qtvtcursorshapearea.h"

#include <QQmlEngine>

void ScreenTypes::registerAll()
{
    QtvtCursorShapeArea::registerQmlType();
    PaintedRegion::registerQmlType();
    qmlRegisterUncreatableMetaObject(ButtonCode::staticMetaObject, "CustomComponents", 1, 0,
        "ButtonCode", QStringLiteral("ButtonCode holds the button codes only"));
}
