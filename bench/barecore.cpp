// The least a Qt command-line program costs: a QCoreApplication made, its event loop entered and
// left at once. The yardstick of bench/clistart.py.
#include <QCoreApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
