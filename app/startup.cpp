#include "startup.h"

#include "fontdatabasewarmup.h"
#include "hidwrapper.h"
#include "instancebeacon.h"
#include "language.h"
#include "qmlview.h"
#include "recordworker.h"
#include "signalexit.h"
#include "singleinstanceguard.h"
#include "terminationsignals.h"
#include "uiwrapper.h"

#include <QApplication>
#include <QIcon>
#include <QProcessEnvironment>

namespace {

// Reads the seven sizes of the program's icon, which every window of the program takes.
void installIcon() { QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/appicon.ico"))); }

} // namespace

int StartUp::run(QApplication& app, const std::function<void()>& beforeBridge)
{
    // Before the first text is made: the refusal box and Qt's own texts speak the language too.
    Language::install(
        app, Language::choose(app.arguments(), QProcessEnvironment::systemEnvironment()));
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);

    SingleInstanceGuard guard = SingleInstanceGuard::forThisUser();
    const SingleInstanceGuard::Outcome outcome = guard.acquire();
    if (outcome != SingleInstanceGuard::Outcome::Acquired) {
        installIcon();
        // The user most likely lost the first window behind others: it comes forward.
        if (outcome == SingleInstanceGuard::Outcome::AlreadyRunning)
            InstanceBeacon::callFirst();
        SingleInstanceGuard::showRefusal(outcome);
        return 0;
    }
    InstanceBeacon beacon;
    beacon.listen();
    const FontDatabaseWarmUp fontList; // read beside the window's construction
    if (beforeBridge)
        beforeBridge();

    // This station's journal lines also go to the central record when one is set, from a thread
    // of their own; the last lines go as the program ends, after the controller has stopped.
    const auto record
        = RecordWorker::start([](const QString& text) { qWarning("%s", qUtf8Printable(text)); });
    int exitCode = 0;
    {
        // Held until the window and the controller are gone: a signal during their teardown is
        // ignored, not fatal.
        const TerminationSignals terminationSignals;
        UIWrapper bridge;
        // The icon is read once the first frame is drawn: reading it held the window back, and
        // nothing drawn in the window shows it.
        QObject::connect(bridge.mainWindow(), &QQuickWindow::frameSwapped, &app, &installIcon,
            Qt::SingleShotConnection);
        HidWrapper* controller = bridge.controller();
        SignalExit signalExit({ [controller] { controller->quit(); },
            [controller] { return controller->writeInProgress(); }, [&bridge] { bridge.quit(); } });
        QObject::connect(&terminationSignals, &TerminationSignals::s_received, &signalExit,
            &SignalExit::onSignal);
        QObject::connect(&beacon, &InstanceBeacon::s_called, &bridge, &UIWrapper::comeForward);
        exitCode = app.exec();
    } // the bridge stops the controller and its thread, then the signals have their default
    // The last lines get a short time, which a signal ends at once (its default ends the
    // process); what is not sent waits in the outbox for the next run. A thread still inside
    // libpq is not waited for.
    if (record)
        record->finish();
    BoundedWait::exitIfLeftRunning(exitCode);
    return exitCode;
}
