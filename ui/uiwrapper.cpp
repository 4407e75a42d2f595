/*
 * Builds the programmer's windows and joins them to the session controller, which runs in its own
 * thread. Order counts in the constructor: the controller and the objects that need it come first,
 * the models are made before the main window that shows them, and the thread is started last, once
 * every connection is in place. Controller calls that show a box or reset the settings block it
 * until the GUI thread has done them; the rest are queued. The screens call this object as `form`
 * and hear the controller through the relay as `qml`.
 */
#include "uiwrapper.h"

#include "backupboxes.h"
#include "controllerboxes.h"
#include "controllerthread.h"
#include "datafolderlink.h"
#include "exitafterwrite.h"
#include "feedscheduler.h"
#include "helpdocument.h"
#include "hidwrapper.h"
#include "listproxymodel.h"
#include "modulerecords.h"
#include "presetsbridge.h"
#include "programboxes.h"
#include "qmlview.h"
#include "reportbridge.h"
#include "screenitems.h"
#include "screenmodels.h"
#include "screensignalrelay.h"
#include "screentypes.h"
#include "translucency.h"
#include "windowdragger.h"
#include "windowshortcuts.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QSurfaceFormat>
#include <QThread>

namespace {

// Smallest size of the table window; resize never goes below it.
constexpr int tableMinimumWidth = 500;
constexpr int tableMinimumHeight = 265;

} // namespace

QString UIWrapper::windowTitle() { return tr("Программатор Tarsvind CAN"); }

// QML files are resolved against this folder, so the trailing slash is needed: without it,
// main.qml would replace the folder's last segment.
const QUrl UIWrapper::defaultScreens = QUrl(QStringLiteral("qrc:/qml/ZAROR_Ivavozorer/"));

UIWrapper::UIWrapper(QObject* parent, const QUrl& screens)
    : QObject(parent)
    , screenFolder(screens)
{
    // The dragger is made first, because setInitial and every press use it.
    dragger = new WindowDragger(this);
    // Registration comes before any screen is loaded.
    ScreenTypes::registerAll();
    controllerThread = new ControllerThread(this);
    // The controller belongs to the thread, which is started only at the end of the constructor.
    hidWrapper = controllerThread->controller();
    // The report bridge must exist before the main window is built, since that window's context is
    // given it.
    report = new ReportBridge(getVersion(), this);
    // Read once the window has drawn its first frame, and never while a module is written; a
    // file it brings may be the newer firmware for the module plugged in.
    feed = new FeedScheduler([this] { return hidWrapper->writeInProgress(); }, this);
    // The controller lives in another thread, so feedRead is queued there and runs in the
    // controller's own thread.
    connect(feed, &FeedScheduler::s_read, hidWrapper, &HidWrapper::feedRead);
    screenSignals = new ScreenSignalRelay(hidWrapper, this);
    // The exit guard gets the same write check as the feed, with QCoreApplication::quit as the end
    // that setProgramEnd can replace.
    exitGuard = new ExitAfterWrite([this] { return hidWrapper->writeInProgress(); },
        &QCoreApplication::quit, ExitWaitCheckMs, this);
    // The root is fetched on each use, so the items follow the main window once it is built and
    // find nothing before then.
    items = std::make_unique<ScreenItems>(
        [this] { return mainView ? mainView->rootObject() : nullptr; });
    connectController();
    setInitialQml();
    loadQml(true, StartMode);
    setInitial();
    createConnections();
    controllerThread->start();
}

UIWrapper::~UIWrapper()
{
    // The controller is stopped first, with the objects it signals handed to stop, and only then
    // are the windows deleted.
    stopController();
    delete tableView;
    delete mainView;
}

void UIWrapper::stopController() { controllerThread->stop({ this, screenSignals, report }); }

void UIWrapper::connectController()
{
    // Screen writes are queued: the controller goes on without waiting, and ScreenItems does the
    // write on the GUI thread.
    connect(hidWrapper, &HidWrapper::s_writeQml, this, &UIWrapper::writeQml, Qt::QueuedConnection);
    connect(hidWrapper, &HidWrapper::s_setQmlFunctionality, this, &UIWrapper::setQmlFunctionality,
        Qt::QueuedConnection);
    connect(hidWrapper, &HidWrapper::s_sortCarListModel, this, &UIWrapper::sortCarListModel,
        Qt::QueuedConnection);
    // Boxes and the firmware file dialog block the controller's thread until the user answers, so
    // the answer stored through setMessageAnswer or setFileName is there when it goes on. This
    // needs the controller to run in another thread, since a thread blocked on itself deadlocks.
    connect(hidWrapper, &HidWrapper::s_message, this, &UIWrapper::message,
        Qt::BlockingQueuedConnection);
    connect(hidWrapper, &HidWrapper::s_firmwareDialog, this, &UIWrapper::firmwareDialog,
        Qt::BlockingQueuedConnection);
    // The reset blocks too, so the controller goes on only once the defaults are in place.
    connect(hidWrapper, &HidWrapper::s_setSettingsListToDefault, this,
        &UIWrapper::setSettingsListToDefault, Qt::BlockingQueuedConnection);
    connect(hidWrapper, &HidWrapper::s_moduleIdentity, this, &UIWrapper::setModuleIdentity,
        Qt::QueuedConnection);
    connect(hidWrapper, &HidWrapper::s_moduleState, report, &ReportBridge::setModule,
        Qt::QueuedConnection);
    // Screen actions go the other way queued, so the GUI never waits for the controller.
    connect(this, &UIWrapper::s_click, hidWrapper, &HidWrapper::click, Qt::QueuedConnection);
    connect(this, &UIWrapper::s_restore, hidWrapper, &HidWrapper::restore, Qt::QueuedConnection);
    connect(this, &UIWrapper::s_chooseFirmware, hidWrapper, &HidWrapper::chooseFirmware,
        Qt::QueuedConnection);
}

QMLView* UIWrapper::mainWindow() const { return mainView; }

QMLView* UIWrapper::tableWindow() const { return tableView; }

quint8 UIWrapper::currentMode() const { return mode; }

HidWrapper* UIWrapper::controller() const { return hidWrapper; }

void UIWrapper::setCursorSource(std::function<QPoint()> source)
{
    dragger->setCursorSource(std::move(source));
}

void UIWrapper::setCompositorProbe(std::function<bool()> probe)
{
    translucency.setProbe(std::move(probe));
}

void UIWrapper::setProgramEnd(std::function<void()> end)
{
    exitGuard->setProgramEnd(std::move(end));
}

// --- Windows -------------------------------------------------------------------------------

void UIWrapper::loadQml(bool show, quint8 m)
{
    // StartMode builds the main window whether it is shown or not; the other modes act only when
    // show is true, but mode is recorded in every case.
    if (m == StartMode)
        buildMainWindow(show);
    else if (m == LoadInfoMode && show)
        openTableWindow();
    else if (m == LoadMainMode && show)
        returnToMainWindow();
    mode = m;
}

QMLView* UIWrapper::createView(bool maximisable)
{
    auto* view = new QMLView();
    // A transparent clear colour over an alpha channel lets the screens draw their own shape.
    QSurfaceFormat format = view->format();
    // An eight-bit alpha channel gives the window a background it can clear to transparent.
    format.setAlphaBufferSize(8);
    view->setFormat(format);
    // The colour comes from the last probe; checkTransparency repaints every window when the
    // answer changes.
    view->setColor(translucency.clearColour());
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint;
    if (maximisable)
        flags |= Qt::WindowMaximizeButtonHint;
    view->setFlags(flags);
    // The root item follows the window's size, which is what resize and the resize drag change.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Both views get the same `form` and `qml`, so either screen calls this object and hears the
    // controller through the one relay.
    view->rootContext()->setContextProperty(QStringLiteral("form"), this);
    view->rootContext()->setContextProperty(QStringLiteral("qml"), screenSignals);
    return view;
}

void UIWrapper::buildMainWindow(bool show)
{
    // The main window is built once; asking again only brings it back.
    if (!mainView) {
        mainView = createView(false);
        QQmlContext* context = mainView->rootContext();
        // The QObject list is handed over as a QVariant; only the pointers are copied, not the
        // settings items.
        context->setContextProperty(
            QStringLiteral("settingsListModel"), QVariant::fromValue(*models->settings()));
        context->setContextProperty(QStringLiteral("carListModel"), models->sortedCars());
        context->setContextProperty(QStringLiteral("presets"), presets);
        context->setContextProperty(QStringLiteral("report"), report);
        context->setContextProperty(QStringLiteral("firmwareFeed"), feed);
        mainView->setSource(screenFolder.resolved(QUrl(QStringLiteral("main.qml"))));
        // The feed starts after the first frame is on screen, and only once, since the connection
        // is single-shot.
        connect(mainView, &QQuickWindow::frameSwapped, feed, &FeedScheduler::start,
            Qt::SingleShotConnection);
        mainView->setTitle(windowTitle());
        // Shortcuts are added only to a window that is shown.
        if (show)
            createShortcuts(mainView, false);
    }
    if (show)
        showView(mainView);
}

void UIWrapper::openTableWindow()
{
    // A window drag under way is ended first, since the main window is about to be hidden.
    released(TypeDrag);
    if (!tableView) {
        tableView = createView(true);
        tableView->setMinimumSize(QSize(tableMinimumWidth, tableMinimumHeight));
        QQmlContext* context = tableView->rootContext();
        context->setContextProperty(
            QStringLiteral("tableStatusListModel"), QVariant::fromValue(models->statusNames()));
        context->setContextProperty(
            QStringLiteral("tableControlListModel"), QVariant::fromValue(models->controlNames()));
        context->setContextProperty(QStringLiteral("carListModel"), models->sortedCars());
        tableView->setSource(screenFolder.resolved(QUrl(QStringLiteral("table.qml"))));
        tableView->setTitle(windowTitle());
        createShortcuts(tableView, true);
    }
    // mainView exists here: the constructor's loadQml built it.
    mainView->hide();
    showView(tableView);
}

void UIWrapper::returnToMainWindow()
{
    // The table window is not kept; it is deleted once control returns to the event loop, and
    // opening it again builds a new one.
    if (tableView) {
        tableView->hide();
        tableView->deleteLater();
        tableView = nullptr;
    }
    mainView->show();
    mainView->requestActivate();
}

void UIWrapper::showView(QMLView* view)
{
    view->show();
    // A window shown without translucency sends s_noTransparent even when the answer has not
    // changed, so a newly loaded screen learns it too.
    checkTransparency();
    if (!translucency.on())
        emit s_noTransparent();
    view->requestActivate();
}

void UIWrapper::checkTransparency()
{
    // Only a changed answer repaints the windows and tells the screens.
    if (!translucency.lookAgain())
        return;
    for (QMLView* view : { mainView, tableView }) {
        if (view)
            view->setColor(translucency.clearColour());
    }
    if (translucency.on())
        emit s_transparent();
    else
        emit s_noTransparent();
}

// The main window's keys; the table's window has them too, and the arrows and Tab that walk it.
void UIWrapper::createShortcuts(QMLView* view, bool table)
{
    using Key = std::pair<QKeySequence, void (UIWrapper::*)()>;
    // Each key emits a signal of this class for the screens to act on.
    QList<Key> keys { { QKeySequence::MoveToPreviousPage, &UIWrapper::s_pageUp },
        { QKeySequence::MoveToNextPage, &UIWrapper::s_pageDown },
        { Qt::Key_Home, &UIWrapper::s_home }, { Qt::Key_End, &UIWrapper::s_end },
        { Qt::Key_F1, &UIWrapper::s_help } };
    if (table)
        keys << Key { Qt::Key_Up, &UIWrapper::s_upArrow }
             << Key { Qt::Key_Down, &UIWrapper::s_downArrow }
             << Key { Qt::Key_Right, &UIWrapper::s_rightArrow }
             << Key { Qt::Key_Left, &UIWrapper::s_leftArrow }
             << Key { Qt::Key_Tab, &UIWrapper::s_tab };
    // An existing WindowShortcuts child of the view is used again rather than a second one being
    // made.
    auto* shortcuts = view->findChild<WindowShortcuts*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shortcuts)
        shortcuts = new WindowShortcuts(view);
    // Each lambda keeps the member-signal pointer and emits it through this object.
    for (const Key& key : std::as_const(keys))
        shortcuts->add(key.first, [this, signal = key.second] { emit(this->*signal)(); });
}

QMLView* UIWrapper::currentWindow() const
{
    // A mode other than the three known ones has no current window, so hide, maximize and
    // showNormal then do nothing.
    if (mode == StartMode || mode == LoadMainMode)
        return mainView;
    if (mode == LoadInfoMode)
        return tableView;
    return nullptr;
}

void UIWrapper::hide()
{
    if (QMLView* window = currentWindow())
        window->showMinimized();
}

void UIWrapper::maximize()
{
    if (QMLView* window = currentWindow())
        window->showMaximized();
}

void UIWrapper::showNormal()
{
    if (QMLView* window = currentWindow())
        window->showNormal();
}

bool UIWrapper::isMaximized()
{
    QMLView* window = currentWindow();
    return window && window->windowStates().testFlag(Qt::WindowMaximized);
}

// The form without a window number resizes the main window.
void UIWrapper::resize(int width, int height) { resize(quint8(1), width, height); }

void UIWrapper::resize(quint8 window, int width, int height)
{
    // Any other number, or the table window while it is closed, is ignored.
    QMLView* view = window == 1 ? mainView : window == 2 ? tableView : nullptr; // 1 main, 2 table
    if (!view)
        return;
    // The table window never gets smaller than its minimum, whatever the cursor asks for.
    view->resize(QSize(width, height).expandedTo(view->minimumSize()));
}

// --- Dragging and resizing -----------------------------------------------------------------

void UIWrapper::pressed(quint8 kind, quint32 x, quint32 y)
{
    // x and y are the cursor position the dragger starts from; they go unused when the window
    // system takes over.
    if (startSystemDrag(kind))
        return;
    if (kind == TypeDrag)
        dragger->startMove(QPoint(int(x), int(y)));
    else if (kind == TypeResize)
        dragger->startResize(QPoint(int(x), int(y)));
}

// The window system moves and resizes the window itself where it can: a Wayland client cannot
// place its own window at all, and a window manager keeps its own rules while doing it. The
// cursor-following timers remain for where it refuses (X11 without a window manager).
bool UIWrapper::startSystemDrag(quint8 kind)
{
    // A move is for whichever window is current; a resize is only for the table window, from its
    // bottom-right corner.
    if (kind == TypeDrag) {
        QMLView* window = currentWindow();
        return window && window->startSystemMove();
    }
    if (kind == TypeResize)
        return tableView && tableView->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
    return false;
}

void UIWrapper::released(quint8 kind)
{
    if (kind == TypeDrag)
        dragger->stopMove();
    else if (kind == TypeResize)
        dragger->stopResize();
}

// Each call moves the dragger on by one step of the move or resize it has under way.
void UIWrapper::drag() { dragger->moveTick(); }

void UIWrapper::resizeOnDrag() { dragger->resizeTick(); }

void UIWrapper::setInitial()
{
    // The current window is looked up at each step, so a move always goes to the window shown now.
    connect(dragger, &WindowDragger::moveTo, this, [this](QPoint topLeft) {
        if (QMLView* window = currentWindow())
            window->setPosition(topLeft);
    });
    // Resizes always go to the table window (2), through resize, so the minimum size holds.
    connect(dragger, &WindowDragger::resizeTo, this,
        [this](QSize size) { resize(quint8(2), size.width(), size.height()); });
}

void UIWrapper::createConnections()
{
    connect(this, &UIWrapper::s_help, this, &UIWrapper::helpOrTell);
}

// F1 has no button to grey: the user is told instead.
void UIWrapper::helpOrTell()
{
    // help() is false when the help document could not be opened; the user then gets a box.
    if (!help())
        tellNotOpened(QStringLiteral("help"));
}

// --- Operations for the screens ------------------------------------------------------------

bool UIWrapper::help() { return HelpDocument::open(); }

void UIWrapper::click(quint8 code) { emit s_click(code); }

void UIWrapper::comeForward()
{
    // When the mode names no window, the main window is brought forward.
    QMLView* window = currentWindow() ? currentWindow() : mainView;
    if (!window)
        return;
    // A minimised window is brought back to normal before it is raised and activated.
    if (window->windowStates() & Qt::WindowMinimized)
        window->showNormal();
    window->raise();
    window->requestActivate();
}

// New commands are refused at once; a write under way is waited for.
void UIWrapper::quit()
{
    hidWrapper->quit();
    exitGuard->request();
}

void UIWrapper::endOnceWritten() { exitGuard->endOnceWritten(); }

// The same string goes to ReportBridge in the constructor, so it is the version the reports carry.
QString UIWrapper::getVersion() { return QStringLiteral("1.2.4494"); }

QString UIWrapper::getFileDescription() { return tr("Программатор Tarsvind CAN Телематика"); }

QString UIWrapper::getCopyright() { return QStringLiteral("© 2026 Tarsvind"); }

QString UIWrapper::getCompanyDomain() { return QStringLiteral("tarsvind.example"); }

void UIWrapper::sortCarListModel() { models->sortCars(); }

QVariantList UIWrapper::backups() { return records.backups(); }

QVariantList UIWrapper::history() { return records.history(); }

QString UIWrapper::historyUnreadable() const { return records.historyUnreadable(); }

void UIWrapper::agreeWithoutBackup()
{
    // Queued, so the call runs in the controller's thread and the screen does not wait for it.
    QMetaObject::invokeMethod(hidWrapper, &HidWrapper::agreeWithoutBackup, Qt::QueuedConnection);
}

void UIWrapper::restoreBackup(QString path) { emit s_restore(path); }

QString UIWrapper::settingHint(int setting) { return models->settingHint(setting); }

void UIWrapper::showBackupContents(QString path)
{
    // Each box or dialog ends a window drag first, so the window stops following the cursor while
    // the box is open.
    released(TypeDrag);
    BackupBoxes::showContents(path);
}

bool UIWrapper::deleteBackup(QString path)
{
    released(TypeDrag);
    return BackupBoxes::askAndDelete(path);
}

void UIWrapper::chooseFirmware(QString path) { emit s_chooseFirmware(path); }

QString UIWrapper::chooseBackupFile()
{
    released(TypeDrag);
    // The chooser is given the module's identifier and serial as records last heard them.
    return BackupBoxes::chooseFile(records.identifier(), records.serial());
}

QString UIWrapper::getDataFolder() { return DataFolderLink::shownPath(); }

bool UIWrapper::openDataFolder() { return DataFolderLink::open(); }

bool UIWrapper::confirmDiscardChanges()
{
    released(TypeDrag);
    return ProgramBoxes::confirmDiscardChanges();
}

void UIWrapper::tellNotOpened(QString what)
{
    released(TypeDrag);
    ProgramBoxes::tellNotOpened(what);
}

// --- Requests of the session controller ----------------------------------------------------

QVariant UIWrapper::readQml(QString object, QString property)
{
    // Reading may make panels of the screen until the item is found (see ScreenItems).
    return items->read(object, property);
}

void UIWrapper::writeQml(QString object, QString property, QVariant value)
{
    items->write(object, property, value);
}

void UIWrapper::appendQml(QString object, QString property, QString text)
{
    items->append(object, property, text);
}

void UIWrapper::setQmlFunctionality(quint8 functionality)
{
    items->setFunctionality(functionality);
}

void UIWrapper::message(quint8 type, QString text, QString infText)
{
    released(TypeDrag);
    // Only a Question's answer goes back; the controller waits on the blocking connection until
    // this returns.
    const int answer = ControllerBoxes::message(type, text, infText);
    if (type == ControllerBoxes::Question)
        hidWrapper->setMessageAnswer(answer);
}

void UIWrapper::firmwareDialog()
{
    released(TypeDrag);
    // The chosen path is stored in the controller before its blocked signal returns.
    hidWrapper->setFileName(ControllerBoxes::chooseFirmwareFile());
}

void UIWrapper::setSettingsListToDefault() { models->resetSettings(); }

void UIWrapper::setInitialQml()
{
    // The first probe decides the clear colour of the first window, before any view exists.
    translucency.lookAgain();
    // The models come before the main window, whose context is given them; their settings items
    // are children of this object.
    models = std::make_unique<ScreenModels>(this);
    // The controller fills the same settings list and car model that the screens show.
    hidWrapper->setSettings(models->settings(), models->cars());
    // The identifier is fetched on each use, so the presets follow the module plugged in.
    presets = new PresetsBridge(
        models->cars(), models->sortedCars(), models->settings(),
        [this] { return records.identifier(); }, this);
    // A preset's question starts from the module's page as the controller last read it.
    connect(hidWrapper, &HidWrapper::s_moduleState, presets, &PresetsBridge::setModule,
        Qt::QueuedConnection);
}

// Sleeps the calling thread; called from a screen, it holds up the GUI thread for that long.
void UIWrapper::delay(quint32 msecs) { QThread::msleep(msecs); }

void UIWrapper::setModuleIdentity(QString identifier, QString serial)
{
    // The identity is kept in records, where the backup chooser and the presets read it.
    records.setModule(identifier, serial);
}
