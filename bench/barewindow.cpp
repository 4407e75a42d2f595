// The yardstick for the programmer's start-up: the least a Qt Quick window of the same size
// costs on this machine. With --poll-thread it also runs an empty 100 ms timer in a thread of its
// own, like the programmer's bus poll: the least such a poll can cost when idle.
#include <QGuiApplication>
#include <QQuickView>
#include <QThread>
#include <QTimer>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setSource(QUrl(QStringLiteral("qrc:/bench/bare.qml")));
    view.resize(640, 400);
    view.show();

    QThread pollThread;
    if (app.arguments().contains(QStringLiteral("--poll-thread"))) {
        auto* timer = new QTimer;
        timer->setInterval(100);
        QObject::connect(timer, &QTimer::timeout, timer, [] {});
        timer->moveToThread(&pollThread);
        QObject::connect(&pollThread, &QThread::started, timer, qOverload<>(&QTimer::start));
        QObject::connect(&pollThread, &QThread::finished, timer, &QObject::deleteLater);
        pollThread.start();
    }
    const int status = app.exec();
    pollThread.quit();
    pollThread.wait();
    return status;
}
