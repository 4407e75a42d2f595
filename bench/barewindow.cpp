// The yardstick for the programmer's start-up: the least a Qt Quick window of the same size
// costs on this machine.
#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setSource(QUrl(QStringLiteral("qrc:/bench/bare.qml")));
    view.resize(640, 400);
    view.show();
    return app.exec();
}
