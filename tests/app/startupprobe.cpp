// The programmer's start-up as a process for the tests: the real guard, bridge and screens (with
// an empty simulated bus), plus what makes it observable without a person. Every message box is
// printed as "BOX icon|title|text|informative text" and answered with its default button; the
// line "RUNNING <visible windows>" tells that the event loop runs; "ICON <sizes>" that the
// program's windows have their icon; "quit" on standard input ends the run as the exit button
// does.
#include "startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

void print(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void answerBoxes()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("answered").toBool())
        return;
    box->setProperty("answered", true);
    print(QStringLiteral("BOX %1|%2|%3|%4")
              .arg(int(box->icon()))
              .arg(box->windowTitle(), box->text(), box->informativeText()));
    QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
}

void reportIcon()
{
    static bool reported = false;
    const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    if (reported || sizes.isEmpty())
        return;
    reported = true;
    print(QStringLiteral("ICON %1").arg(sizes.size()));
}

QString visibleWindowTitles()
{
    QStringList titles;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            titles << window->title();
    }
    return titles.join(',');
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, &reportIcon);
    QObject::connect(&boxes, &QTimer::timeout, &answerBoxes);
    boxes.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0 || QByteArray(buffer, int(got)).contains("quit")) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });

    return StartUp::run(app, [] {
        print("GUARD PASSED");
        QTimer::singleShot(0, [] { print("RUNNING " + visibleWindowTitles()); });
    });
}
