// Runs the screens in English (english/tst_*.qml): the program's English catalogues are
// installed before the first screen is made, and the screens show the real column and settings
// names in their translated form, as the programmer shows them.
#include "featurelists.h"
#include "language.h"
#include "listproxymodel.h"
#include "screenfixture.h"
#include "screentypes.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

class EnglishScreenSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        if (!Language::install(*QCoreApplication::instance(), Language::english))
            qFatal("the English catalogues are not linked in");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        ScreenTypes::registerAll();
        auto* fixture = new ScreenFixture(engine);
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("fixture"), fixture);
        context->setContextProperty(QStringLiteral("carListModel"), fixture->carProxyModel());
        settings.reset(FeatureLists::createSettingsList(engine));
        context->setContextProperty(
            QStringLiteral("settingsListModel"), QVariant::fromValue(*settings));
        context->setContextProperty(
            QStringLiteral("tableStatusListModel"), FeatureLists::statusNames());
        context->setContextProperty(
            QStringLiteral("tableControlListModel"), FeatureLists::controlNames());
    }

private:
    std::unique_ptr<QObjectList> settings; // the items are the engine's children
};

QUICK_TEST_MAIN_WITH_SETUP(englishscreens, EnglishScreenSetup)

#include "tst_englishscreens.moc"
