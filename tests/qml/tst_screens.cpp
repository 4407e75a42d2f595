// Runs the Qt Quick tests of the main and table screens (screens/tst_*.qml). The screens come
// from the resources of the `screens` library; the models they show are the real car model and
// settings items, filled by the tests through "fixture". The bridge, the controller and the view
// are stand-ins declared in the test files themselves.
#include "listproxymodel.h"
#include "screenfixture.h"
#include "screentypes.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class ScreenTestSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        ScreenTypes::registerAll();
        auto* fixture = new ScreenFixture(engine);
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("fixture"), fixture);
        context->setContextProperty(QStringLiteral("carListModel"), fixture->carProxyModel());
        context->setContextProperty(
            QStringLiteral("settingsListModel"), QVariant::fromValue(fixture->settingsItems()));
        context->setContextProperty(
            QStringLiteral("tableStatusListModel"), ScreenFixture::statusNames());
        context->setContextProperty(
            QStringLiteral("tableControlListModel"), ScreenFixture::controlNames());
    }
};

QUICK_TEST_MAIN_WITH_SETUP(screens, ScreenTestSetup)

#include "tst_screens.moc"
