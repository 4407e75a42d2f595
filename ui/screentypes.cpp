#include "screentypes.h"

#include "buttoncode.h"
#include "pageproblem.h"
#include "paintedregion.h"
#include "qtvtcursorshapearea.h"
#include "settingswrite.h"

#include <QQmlEngine>

// Registers the QML types and the three enum holders under CustomComponents 1.0; this must be done
// before a screen that imports them is loaded.
void ScreenTypes::registerAll()
{
    QtvtCursorShapeArea::registerQmlType();
    PaintedRegion::registerQmlType();
    // Enum holders are uncreatable: QML reads their values, and trying to create one gives the
    // quoted text as the error.
    qmlRegisterUncreatableMetaObject(ButtonCode::staticMetaObject, "CustomComponents", 1, 0,
        "ButtonCode", QStringLiteral("ButtonCode holds the button codes only"));
    qmlRegisterUncreatableMetaObject(PageProblem::staticMetaObject, "CustomComponents", 1, 0,
        "PageProblem", QStringLiteral("PageProblem holds the page's problems only"));
    qmlRegisterUncreatableMetaObject(SettingsWrite::staticMetaObject, "CustomComponents", 1, 0,
        "SettingsWrite", QStringLiteral("SettingsWrite holds the ways a page is written only"));
}
