/*
 * Times one first opening of a panel on the application's own window, from a synthetic click to
 * the first frame that shows it. start arms a give-up timer and polls until a visible QQuickView
 * with a root exists and the panel's button is ready. After a settle pause it hooks the signals,
 * starts the clock and clicks. The controller's settings signal stamps the module time from its
 * own thread. The settings panel is caught through a visibility, synchronisation and swap stage
 * counter, the table window through an application-wide event filter. The first qualifying swap
 * stamps the frame time once and queues report, which prints and exits with 0; giveUp exits with
 * 1.
 */
#include "firstopenprobe.h"

#include "hidwrapper.h"
#include "uiwrapper.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Each failed readiness check reschedules itself after this many milliseconds.
constexpr int pollMs = 20;
// After the screen is idle: what the start defers past its first frame (the icon, the fade-in)
// is over before the click.
constexpr int settleMs = 500;
// Counted from start() across both waits, the one for readiness and the one for the frame;
// whichever is still pending when it runs out ends the run with 1.
constexpr int giveUpMs = 15000;

} // namespace

FirstOpenProbe::FirstOpenProbe(Panel panel, QObject* parent)
    : QObject(parent)
    , panel(panel)
{
}

void FirstOpenProbe::start()
{
    // Armed once and never stopped: a run that reports first ends the event loop before this
    // fires.
    QTimer::singleShot(giveUpMs, this, &FirstOpenProbe::giveUp);
    waitUntilIdle();
}

void FirstOpenProbe::waitUntilIdle()
{
    if (!mainView) {
        // Takes the last visible top-level QQuickView whose root is loaded. mainView is a
        // QPointer, so the scan is skipped once a view is found and runs again if that view is
        // destroyed.
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* view = qobject_cast<QQuickView*>(window);
            if (view && view->rootObject() && view->isVisible())
                mainView = view;
        }
    }
    // Readiness is followed by the settle pause, not an immediate click; anything missing polls
    // again after pollMs.
    if (mainView && idle()) {
        QTimer::singleShot(settleMs, this, &FirstOpenProbe::click);
        return;
    }
    QTimer::singleShot(pollMs, this, &FirstOpenProbe::waitUntilIdle);
}

// The module is identified and the screen takes clicks: the button offers itself.
bool FirstOpenProbe::idle() const
{
    // A button not yet created counts as not idle. The root must be fully opaque, so a fade-in
    // still running also counts as not idle.
    const QQuickItem* button = mainItem(panel == Panel::Table ? "btnInfo" : "btnSettings");
    return button && button->isEnabled() && button->property("state").toString() == "Enabled"
        && mainView->rootObject()->opacity() == 1.0;
}

void FirstOpenProbe::click()
{
    // Every hook is made before the click, so nothing the click sets off while QTest::mouseClick
    // runs is missed.
    watchModuleRead();
    if (panel == Panel::Settings)
        watchSettingsPanel();
    else
        qApp->installEventFilter(this); // the table window is watched as it is made
    QQuickItem* button = mainItem(panel == Panel::Table ? "btnInfo" : "btnSettings");
    // For a QQuickView, scene coordinates are window coordinates. For example, a 120x40 button at
    // scene (10, 300) is clicked at (70, 320).
    const QPoint centre
        = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    // Set first, so a later giveUp says the panel was not shown rather than never ready.
    clicked = true;
    // Every stamp is in nanoseconds since this point, and holds -1 until it is set.
    clock.start();
    QTest::mouseClick(mainView, Qt::LeftButton, Qt::NoModifier, centre);
}

// The controller says the module is read with the same signal that tells the screens; taken in
// its own thread, the moment is not held back by the GUI thread's queue.
void FirstOpenProbe::watchModuleRead()
{
    // The context property "qml" is the screens' relay, and its parent must be the UIWrapper whose
    // controller emits s_settings. Without it, no module time could be taken, so the run stops at
    // once.
    QObject* relay = mainView->rootContext()->contextProperty("qml").value<QObject*>();
    auto* bridge = relay ? qobject_cast<UIWrapper*>(relay->parent()) : nullptr;
    if (!bridge)
        qFatal("FirstOpenProbe: the bridge is not where the screens' relay says");
    connect(
        bridge->controller(), &HidWrapper::s_settings, this,
        [this] {
            qint64 unset = -1;
            // The exchange succeeds only while the value is still -1, so only the first emission
            // after the click is kept.
            moduleReadNs.compare_exchange_strong(unset, clock.nsecsElapsed());
        },
        Qt::DirectConnection);
}

// The panel's first frame is the first one synchronised after the panel became visible.
void FirstOpenProbe::watchSettingsPanel()
{
    QQuickItem* rightPanel = mainItem("rightPanel");
    connect(rightPanel, &QQuickItem::visibleChanged, this, [this, rightPanel] {
        // The stage moves from 0 to 1 only on becoming visible; hiding the panel never moves it
        // back.
        int hidden = 0;
        if (rightPanel->isVisible())
            panelStage.compare_exchange_strong(hidden, 1);
    });
    connect(
        mainView, &QQuickWindow::afterSynchronizing, this,
        [this] {
            // The first synchronisation after the panel became visible moves the stage from 1 to
            // 2, so the frame being prepared includes the panel.
            int visible = 1;
            panelStage.compare_exchange_strong(visible, 2);
        },
        Qt::DirectConnection);
    connect(
        mainView, &QQuickWindow::frameSwapped, this,
        [this] {
            qint64 unset = -1;
            // Only a swap at stage 2 counts, and only once. report is queued because this slot may
            // run on the render thread.
            if (panelStage == 2 && firstFrameNs.compare_exchange_strong(unset, clock.nsecsElapsed()))
                QMetaObject::invokeMethod(this, &FirstOpenProbe::report, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

bool FirstOpenProbe::eventFilter(QObject* watched, QEvent* event)
{
    // The first QQuickWindow other than the main view to get a platform surface after the click is
    // taken as the table window. The filter is removed then, so no later window is watched.
    if (event->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceCreated) {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (window && window != mainView) {
            qApp->removeEventFilter(this);
            watchFirstFrameOf(window);
        }
    }
    // The event is only observed, never consumed.
    return QObject::eventFilter(watched, event);
}

void FirstOpenProbe::watchFirstFrameOf(QQuickWindow* window)
{
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            qint64 unset = -1;
            // No stage check is needed here: this window exists only because the panel was opened.
            if (firstFrameNs.compare_exchange_strong(unset, clock.nsecsElapsed()))
                QMetaObject::invokeMethod(this, &FirstOpenProbe::report, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void FirstOpenProbe::report()
{
    // With firstFrameNs 250000000 and moduleReadNs 180000000, the line reads total_ms=250.00
    // module_ms=180.00 screens_ms=70.00. A module stamp still at -1 prints module_ms as -0.00.
    const double totalMs = double(firstFrameNs) / 1e6;
    const double moduleMs = double(moduleReadNs) / 1e6;
    std::printf("FIRSTOPEN panel=%s total_ms=%.2f module_ms=%.2f screens_ms=%.2f\n",
        qPrintable(panelName()), totalMs, moduleMs, totalMs - moduleMs);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

void FirstOpenProbe::giveUp()
{
    std::fprintf(stderr, "FirstOpenProbe: the %s was %s in %d ms\n", qPrintable(panelName()),
        clicked ? "not shown" : "never ready to be opened", giveUpMs);
    QCoreApplication::exit(1);
}

QQuickItem* FirstOpenProbe::mainItem(const char* objectName) const
{
    // Null until mainView is found, or when no item carries that objectName; findChild searches
    // the root's QObject children recursively.
    QQuickItem* root = mainView ? mainView->rootObject() : nullptr;
    return root ? root->findChild<QQuickItem*>(QLatin1String(objectName)) : nullptr;
}

QString FirstOpenProbe::panelName() const
{
    return panel == Panel::Table ? QStringLiteral("table") : QStringLiteral("settings");
}
