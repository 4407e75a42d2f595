#include "uiwrapper.h"

#include "backuplisting.h"
#include "backupstore.h"
#include "boxtitles.h"
#include "compositingmanager.h"
#include "datafolder.h"
#include "desktopassociations.h"
#include "featurelists.h"
#include "firmwarefolder.h"
#include "hidwrapper.h"
#include "historylisting.h"
#include "journal.h"
#include "listmodel.h"
#include "listproxymodel.h"
#include "paintedregion.h"
#include "presetsbridge.h"
#include "qmlview.h"
#include "qtvtcursorshapearea.h"
#include "reportbridge.h"
#include "screensignalrelay.h"
#include "settingsenabling.h"
#include "windowshortcuts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSurfaceFormat>
#include <QThread>
#include <QTimer>

#ifndef TARSVIND_DATA_DIR
#define TARSVIND_DATA_DIR ""
#endif

namespace {

constexpr int tickInterval = 10; // ms between two looks at the cursor while dragging
constexpr int controllerStopLimit = 3000; // ms the controller gets to finish at exit
constexpr int tableMinimumWidth = 500;
constexpr int tableMinimumHeight = 265;
// What the screens are drawn over where nothing blends them with the desktop: the panels'
// own dark blue, so their soft edges and fading panels never show black.
const QColor opaqueBackdrop(0x1a, 0x22, 0x2c);

const QString helpFolder = QStringLiteral("help/");
const QString russianGuide = QStringLiteral("Help.pdf");

// The help document in the working directory first (where the program has always looked), then
// beside the executable, then one folder up (the build tree keeps it there), then in the
// installed data directory.
QString findHelpDocument(const QString& name)
{
    const QString helpDocument = helpFolder + name;
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList candidates { QDir::current().absoluteFilePath(helpDocument),
        programDir.absoluteFilePath(helpDocument),
        QDir::cleanPath(programDir.absoluteFilePath(QStringLiteral("../") + helpDocument)) };
    const QString dataDir = QString::fromUtf8(TARSVIND_DATA_DIR);
    if (!dataDir.isEmpty())
        candidates << QDir(dataDir).absoluteFilePath(helpDocument);
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

} // namespace

QString UIWrapper::windowTitle() { return tr("Программатор Tarsvind CAN"); }

const QUrl UIWrapper::defaultScreens = QUrl(QStringLiteral("qrc:/qml/ZAROR_Ivavozorer/"));

UIWrapper::UIWrapper(QObject* parent, const QUrl& screens)
    : QObject(parent)
    , screenFolder(screens)
    , cursorPosition([] { return QCursor::pos(); })
    , compositorRunning(&CompositingManager::isRunning)
    , programEnd(&QCoreApplication::quit)
{
    QtvtCursorShapeArea::registerQmlType();
    PaintedRegion::registerQmlType();
    workerThread = new QThread(this);
    hidWrapper = new HidWrapper();
    report = new ReportBridge(getVersion(), this);
    screenSignals = new ScreenSignalRelay(hidWrapper, this);
    connectController();
    setInitialQml();
    loadQml(true, StartMode);
    setInitial();
    createConnections();
    hidWrapper->start();
    hidWrapper->moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);
}

UIWrapper::~UIWrapper()
{
    stopController();
    delete tableView;
    delete mainView;
    delete carProxyModel;
    delete carModel;
    delete settingsList; // the items are children of the bridge and go with it
}

// The controller is told to stop and its thread to quit. While waiting, requests it already
// posted to the GUI thread are discarded: that releases a controller blocked in a waiting call
// (a message box request, say) which this thread will never serve again. A thread that still
// does not finish is left to the end of the process rather than destroyed while it runs.
void UIWrapper::stopController()
{
    hidWrapper->quit();
    disconnect(hidWrapper, nullptr, this, nullptr);
    disconnect(hidWrapper, nullptr, screenSignals, nullptr);
    disconnect(hidWrapper, nullptr, report, nullptr);
    hidWrapper->deleteLater(); // carried out by its thread as it finishes
    workerThread->quit();
    QDeadlineTimer deadline(controllerStopLimit);
    while (!workerThread->wait(QDeadlineTimer(tickInterval))) {
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
        if (deadline.hasExpired()) {
            qWarning("The session controller did not stop in time; leaving it to the exit");
            workerThread->setParent(nullptr);
            break;
        }
    }
}

void UIWrapper::connectController()
{
    connect(hidWrapper, &HidWrapper::s_writeQml, this, &UIWrapper::writeQml, Qt::QueuedConnection);
    connect(hidWrapper, &HidWrapper::s_setQmlFunctionality, this, &UIWrapper::setQmlFunctionality,
        Qt::QueuedConnection);
    connect(hidWrapper, &HidWrapper::s_sortCarListModel, this, &UIWrapper::sortCarListModel,
        Qt::QueuedConnection);
    connect(hidWrapper, &HidWrapper::s_message, this, &UIWrapper::message,
        Qt::BlockingQueuedConnection);
    connect(hidWrapper, &HidWrapper::s_firmwareDialog, this, &UIWrapper::firmwareDialog,
        Qt::BlockingQueuedConnection);
    connect(hidWrapper, &HidWrapper::s_setSettingsListToDefault, this,
        &UIWrapper::setSettingsListToDefault, Qt::BlockingQueuedConnection);
    connect(hidWrapper, &HidWrapper::s_moduleIdentity, this, &UIWrapper::setModuleIdentity,
        Qt::QueuedConnection);
    connect(hidWrapper, &HidWrapper::s_moduleState, report, &ReportBridge::setModule,
        Qt::QueuedConnection);
    connect(this, &UIWrapper::s_click, hidWrapper, &HidWrapper::click, Qt::QueuedConnection);
}

QMLView* UIWrapper::mainWindow() const { return mainView; }

QMLView* UIWrapper::tableWindow() const { return tableView; }

quint8 UIWrapper::currentMode() const { return mode; }

HidWrapper* UIWrapper::controller() const { return hidWrapper; }

void UIWrapper::setCursorSource(std::function<QPoint()> source)
{
    cursorPosition = std::move(source);
}

void UIWrapper::setCompositorProbe(std::function<bool()> probe)
{
    compositorRunning = std::move(probe);
}

void UIWrapper::setProgramEnd(std::function<void()> end) { programEnd = std::move(end); }

// --- Windows -------------------------------------------------------------------------------

void UIWrapper::loadQml(bool show, quint8 m)
{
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
    format.setAlphaBufferSize(8);
    view->setFormat(format);
    applyTransparency(view);
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint;
    if (maximisable)
        flags |= Qt::WindowMaximizeButtonHint;
    view->setFlags(flags);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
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
        context->setContextProperty(
            QStringLiteral("settingsListModel"), QVariant::fromValue(*settingsList));
        context->setContextProperty(QStringLiteral("carListModel"), carProxyModel);
        context->setContextProperty(QStringLiteral("presets"), presets);
        context->setContextProperty(QStringLiteral("report"), report);
        mainView->setSource(screenFolder.resolved(QUrl(QStringLiteral("main.qml"))));
        mainView->setTitle(windowTitle());
        if (show)
            createMainShortcuts(mainView);
    }
    if (show)
        showView(mainView);
}

void UIWrapper::openTableWindow()
{
    released(TypeDrag);
    if (!tableView) {
        tableView = createView(true);
        tableView->setMinimumSize(QSize(tableMinimumWidth, tableMinimumHeight));
        QQmlContext* context = tableView->rootContext();
        context->setContextProperty(
            QStringLiteral("tableStatusListModel"), QVariant::fromValue(tableStatusList));
        context->setContextProperty(
            QStringLiteral("tableControlListModel"), QVariant::fromValue(tableControlList));
        context->setContextProperty(QStringLiteral("carListModel"), carProxyModel);
        tableView->setSource(screenFolder.resolved(QUrl(QStringLiteral("table.qml"))));
        tableView->setTitle(windowTitle());
        createTableShortcuts(tableView);
    }
    mainView->hide();
    showView(tableView);
}

void UIWrapper::returnToMainWindow()
{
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
    checkTransparency();
    if (!transparencyOk)
        emit s_noTransparent();
    view->requestActivate();
}

// A compositor may be started or stopped while the programmer runs; the screens follow at their
// next change of state.
void UIWrapper::checkTransparency()
{
    const bool composited = compositorRunning();
    if (composited == transparencyOk)
        return;
    transparencyOk = composited;
    for (QMLView* view : { mainView, tableView }) {
        if (view)
            applyTransparency(view);
    }
    if (transparencyOk)
        emit s_transparent();
    else
        emit s_noTransparent();
}

void UIWrapper::applyTransparency(QMLView* view) const
{
    view->setColor(transparencyOk ? QColor(Qt::transparent) : opaqueBackdrop);
}

void UIWrapper::createMainShortcuts(QMLView* view)
{
    addShortcut(view, QKeySequence::MoveToPreviousPage, &UIWrapper::s_pageUp);
    addShortcut(view, QKeySequence::MoveToNextPage, &UIWrapper::s_pageDown);
    addShortcut(view, Qt::Key_Home, &UIWrapper::s_home);
    addShortcut(view, Qt::Key_End, &UIWrapper::s_end);
    addShortcut(view, Qt::Key_F1, &UIWrapper::s_help);
}

void UIWrapper::createTableShortcuts(QMLView* view)
{
    addShortcut(view, QKeySequence::MoveToPreviousPage, &UIWrapper::s_pageUp);
    addShortcut(view, QKeySequence::MoveToNextPage, &UIWrapper::s_pageDown);
    addShortcut(view, Qt::Key_Up, &UIWrapper::s_upArrow);
    addShortcut(view, Qt::Key_Down, &UIWrapper::s_downArrow);
    addShortcut(view, Qt::Key_Right, &UIWrapper::s_rightArrow);
    addShortcut(view, Qt::Key_Left, &UIWrapper::s_leftArrow);
    addShortcut(view, Qt::Key_Tab, &UIWrapper::s_tab);
    addShortcut(view, Qt::Key_Home, &UIWrapper::s_home);
    addShortcut(view, Qt::Key_End, &UIWrapper::s_end);
    addShortcut(view, Qt::Key_F1, &UIWrapper::s_help);
}

void UIWrapper::addShortcut(QMLView* view, const QKeySequence& keys, void (UIWrapper::*signal)())
{
    auto* shortcuts = view->findChild<WindowShortcuts*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shortcuts)
        shortcuts = new WindowShortcuts(view);
    shortcuts->add(keys, [this, signal] { emit(this->*signal)(); });
}

QMLView* UIWrapper::currentWindow() const
{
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

void UIWrapper::resize(int width, int height) { resize(quint8(1), width, height); }

void UIWrapper::resize(quint8 window, int width, int height)
{
    QMLView* view = window == 1 ? mainView : window == 2 ? tableView : nullptr; // 1 main, 2 table
    if (!view)
        return;
    // The table window never gets smaller than its minimum, whatever the cursor asks for.
    view->resize(QSize(width, height).expandedTo(view->minimumSize()));
}

// --- Dragging and resizing -----------------------------------------------------------------

void UIWrapper::pressed(quint8 kind, quint32 x, quint32 y)
{
    if (startSystemDrag(kind))
        return;
    if (kind == TypeDrag) {
        dragOffset = QPoint(int(x), int(y));
        dragTimer->start();
    } else if (kind == TypeResize) {
        dragOffset = cursorPosition() - QPoint(int(x), int(y));
        resizeTimer->start();
    }
}

// The window system moves and resizes the window itself where it can: a Wayland client cannot
// place its own window at all, and a window manager keeps its own rules while doing it. The
// cursor-following timers remain for where it refuses (X11 without a window manager).
bool UIWrapper::startSystemDrag(quint8 kind)
{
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
    if (kind == TypeDrag && dragTimer)
        dragTimer->stop();
    else if (kind == TypeResize && resizeTimer)
        resizeTimer->stop();
}

void UIWrapper::drag() { move(dragOffset.x(), dragOffset.y()); }

void UIWrapper::move(qint32 x, qint32 y)
{
    const QPoint cursor = cursorPosition();
    if (cursor == lastCursorPos)
        return;
    if (QMLView* window = currentWindow())
        window->setPosition(cursor - QPoint(x, y));
    lastCursorPos = cursor;
}

void UIWrapper::resizeOnDrag()
{
    const QPoint cursor = cursorPosition();
    if (cursor == lastCursorPos)
        return;
    const QPoint size = cursor - dragOffset;
    resize(quint8(2), size.x(), size.y());
    lastCursorPos = cursor;
}

void UIWrapper::setInitial()
{
    dragOffset = QPoint(0, 0);
    dragTimer = new QTimer(this);
    dragTimer->setInterval(tickInterval);
    connect(dragTimer, &QTimer::timeout, this, &UIWrapper::drag);
    resizeTimer = new QTimer(this);
    resizeTimer->setInterval(tickInterval);
    connect(resizeTimer, &QTimer::timeout, this, &UIWrapper::resizeOnDrag);
}

void UIWrapper::createConnections()
{
    connect(this, &UIWrapper::s_help, this, &UIWrapper::helpOrTell);
}

// F1 has no button to grey: the user is told instead.
void UIWrapper::helpOrTell()
{
    if (!help())
        tellNotOpened(QStringLiteral("help"));
}

// --- Operations for the screens ------------------------------------------------------------

// The desktop's opener accepts a document even when no application can show it, so a guide
// nobody can read counts as not opened.
bool UIWrapper::help()
{
    // Each language names its own guide; a language whose guide is missing gets the Russian one.
    const QString ownGuide = tr("Help.pdf", "file name of the user guide in this language");
    QString document = findHelpDocument(ownGuide);
    if (document.isEmpty() && ownGuide != russianGuide)
        document = findHelpDocument(russianGuide);
    if (document.isEmpty())
        return false;
    return DesktopAssociations::hasHandlerFor(QStringLiteral("application/pdf"))
        && QDesktopServices::openUrl(QUrl::fromLocalFile(document));
}

void UIWrapper::click(quint8 code) { emit s_click(code); }

// Cut in half, a firmware write leaves the module without firmware and a save without its
// settings, and the controller is not given long enough at teardown for a whole write. So the
// exit refuses new commands at once but waits for a write under way, the screens still up and
// showing its progress, and ends the program when the write has ended.
void UIWrapper::comeForward()
{
    QMLView* window = currentWindow() ? currentWindow() : mainView;
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->showNormal();
    window->raise();
    window->requestActivate();
}

void UIWrapper::quit()
{
    hidWrapper->quit();
    if (exitWait && exitWait->isActive())
        return;
    if (!hidWrapper->writeInProgress()) {
        programEnd();
        return;
    }
    if (!exitWait) {
        exitWait = new QTimer(this);
        exitWait->setInterval(ExitWaitCheckMs);
        connect(exitWait, &QTimer::timeout, this, &UIWrapper::endOnceWritten);
    }
    exitWait->start();
}

void UIWrapper::endOnceWritten()
{
    if (hidWrapper->writeInProgress())
        return;
    exitWait->stop();
    programEnd();
}

QString UIWrapper::getVersion() { return QStringLiteral("1.2.4494"); }

QString UIWrapper::getFileDescription() { return tr("Программатор Tarsvind CAN Телематика"); }

QString UIWrapper::getCopyright() { return QStringLiteral("© 2026 Tarsvind"); }

QString UIWrapper::getCompanyDomain() { return QStringLiteral("tarsvind.example"); }

void UIWrapper::sortCarListModel() { carProxyModel->sort(0, Qt::AscendingOrder); }

QVariantList UIWrapper::backups()
{
    return BackupListing::rows(BackupStore(), moduleIdentifier, moduleSerial);
}

QVariantList UIWrapper::history()
{
    const Journal::Reading reading = Journal().read();
    unreadableJournals = HistoryListing::unreadableText(reading.unreadableFiles);
    return HistoryListing::rows(Journal::history(reading.entries), moduleIdentifier, moduleSerial);
}

QString UIWrapper::historyUnreadable() const { return unreadableJournals; }

void UIWrapper::restoreBackup(QString path)
{
    hidWrapper->setRestoreFile(path);
    emit s_click(RestoreButton);
}

QString UIWrapper::settingHint(int setting)
{
    if (!carModel || setting < 0 || setting > 255)
        return QString();
    const int checked = carModel->getChecked();
    return SettingsEnabling::hint(
        checked >= 0 ? carModel->getItem(checked) : nullptr, quint8(setting));
}

QString UIWrapper::backupTitle(const QString& path)
{
    const std::optional<BackupStore::Entry> entry = BackupStore::entryOf(path);
    return entry ? tr("Резервная копия от %1").arg(BackupListing::timeText(entry->time))
                 : QFileInfo(path).fileName();
}

void UIWrapper::showBackupContents(QString path)
{
    released(TypeDrag);
    QMessageBox box(
        QMessageBox::Information, BoxTitles::message(), backupTitle(path), QMessageBox::Ok);
    box.setInformativeText(BackupListing::contents(path));
    box.exec();
}

bool UIWrapper::deleteBackup(QString path)
{
    released(TypeDrag);
    QMessageBox question(QMessageBox::Question, BoxTitles::question(),
        tr("Удалить эту резервную копию?") + QLatin1Char('\n') + backupTitle(path),
        QMessageBox::Ok | QMessageBox::Cancel);
    question.setInformativeText(tr("Файл будет удален с диска, вернуть его будет нельзя:\n%1")
                                    .arg(QDir::toNativeSeparators(path)));
    question.button(QMessageBox::Ok)->setText(tr("Удалить"));
    question.button(QMessageBox::Cancel)->setText(tr("Отмена"));
    question.setDefaultButton(QMessageBox::Cancel);
    if (question.exec() != QMessageBox::Ok)
        return false;
    QFile file(path);
    if (file.remove())
        return true;
    QMessageBox failed(QMessageBox::Critical, BoxTitles::error(),
        tr("Не удалось удалить резервную копию"), QMessageBox::Ok);
    failed.setInformativeText(
        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    failed.exec();
    return false;
}

void UIWrapper::chooseFirmware(QString path)
{
    hidWrapper->setFirmwareChoice(path);
    emit s_click(LibraryFirmwareButton);
}

// Opens where this module's backups are, so that another of its files is one step away.
QString UIWrapper::chooseBackupFile()
{
    released(TypeDrag);
    const BackupStore store;
    QString folder = store.folderFor(moduleIdentifier, moduleSerial);
    if (moduleIdentifier.isEmpty() || !QFileInfo(folder).isDir())
        folder = QFileInfo(store.root()).isDir() ? store.root() : QDir::homePath();
    return QFileDialog::getOpenFileName(
        nullptr, tr("Выбор резервной копии"), folder, tr("Резервные копии (*.json)"));
}

QString UIWrapper::getDataFolder()
{
    const QString folder = QDir::cleanPath(DataFolder::path());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home != QStringLiteral("/")
        && (folder == home || folder.startsWith(home + QLatin1Char('/'))))
        return QDir::toNativeSeparators(QStringLiteral("~") + folder.mid(home.size()));
    return QDir::toNativeSeparators(folder);
}

bool UIWrapper::openDataFolder()
{
    const QString folder = DataFolder::path();
    return QDir().mkpath(folder) && QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool UIWrapper::confirmDiscardChanges()
{
    released(TypeDrag);
    QMessageBox box(QMessageBox::Question, BoxTitles::question(),
        tr("Выбранные автомобиль и настройки не записаны в модуль"),
        QMessageBox::Ok | QMessageBox::Cancel);
    box.setInformativeText(tr("Выйти без сохранения? Чтобы записать их, нажмите «Отмена», "
                              "затем «Сохранить»."));
    box.button(QMessageBox::Ok)->setText(tr("Выйти"));
    box.button(QMessageBox::Cancel)->setText(tr("Отмена"));
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void UIWrapper::tellNotOpened(QString what)
{
    released(TypeDrag);
    QString text;
    QString infText;
    if (what == QStringLiteral("folder")) {
        text = tr("Не удалось открыть папку данных");
        infText = tr("Папка: %1\nНа этом рабочем столе нет файлового менеджера, который "
                     "открыл бы ее. Откройте ее вручную.")
                      .arg(QDir::toNativeSeparators(DataFolder::path()));
    } else {
        const QString ownGuide = tr("Help.pdf", "file name of the user guide in this language");
        QString document = findHelpDocument(ownGuide);
        if (document.isEmpty())
            document = findHelpDocument(russianGuide);
        if (document.isEmpty()) {
            text = tr("Руководство пользователя не найдено");
            infText = tr("Файл %1 не найден ни в рабочей папке, ни рядом с программой.")
                          .arg(helpFolder + ownGuide);
        } else {
            text = tr("Не удалось открыть руководство пользователя");
            infText = tr("Файл: %1\nНа этом рабочем столе нет программы для просмотра PDF. "
                         "Установите ее или откройте файл вручную.")
                          .arg(QDir::toNativeSeparators(document));
        }
    }
    QMessageBox box(QMessageBox::Warning, BoxTitles::warning(), text, QMessageBox::Ok);
    box.setInformativeText(infText);
    box.exec();
}

// --- Requests of the session controller ----------------------------------------------------

// The screen makes some of its panels only when they are first shown, so an item the controller
// writes before then (the car of a settings read) may not be there yet: the screen makes its
// panels one by one, the likeliest first, until the item is found or none is left to make.
QQuickItem* UIWrapper::findMainItem(const QString& object) const
{
    QQuickItem* root = mainView ? mainView->rootObject() : nullptr;
    if (!root)
        return nullptr;
    QQuickItem* item = root->findChild<QQuickItem*>(object);
    while (!item && makeNextPanel(root))
        item = root->findChild<QQuickItem*>(object);
    return item;
}

bool UIWrapper::makeNextPanel(QQuickItem* root)
{
    if (root->metaObject()->indexOfMethod("makeNextPanel()") < 0)
        return false;
    QVariant made;
    QMetaObject::invokeMethod(root, "makeNextPanel", Q_RETURN_ARG(QVariant, made));
    return made.toBool();
}

QVariant UIWrapper::readQml(QString object, QString property)
{
    QQuickItem* item = findMainItem(object);
    return item ? QQmlProperty(item, property).read() : QVariant();
}

void UIWrapper::writeQml(QString object, QString property, QVariant value)
{
    if (QQuickItem* item = findMainItem(object))
        QQmlProperty(item, property).write(value);
}

void UIWrapper::appendQml(QString object, QString property, QString text)
{
    QQuickItem* item = findMainItem(object);
    if (!item)
        return;
    QQmlProperty target(item, property);
    if (target.isValid())
        target.write(target.read().toString() + text);
}

void UIWrapper::setQmlFunctionality(quint8 functionality)
{
    if (QQuickItem* root = mainView ? mainView->rootObject() : nullptr)
        QMetaObject::invokeMethod(
            root, "setFunctionality", Q_ARG(QVariant, QVariant(int(functionality))));
}

void UIWrapper::message(quint8 type, QString text, QString infText)
{
    released(TypeDrag);
    QMessageBox box;
    box.setText(text);
    box.setInformativeText(infText);
    switch (type) {
    case 1:
        box.setIcon(QMessageBox::Warning);
        break;
    case 2:
        box.setIcon(QMessageBox::Critical);
        break;
    case 3:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->setText(tr("Отмена"));
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    box.setWindowTitle(BoxTitles::forIcon(box.icon()));
    const int answer = box.exec();
    if (type == 3)
        hidWrapper->setMessageAnswer(answer);
}

// Opens where the last file was chosen: a technician keeps his files in folders of his own.
void UIWrapper::firmwareDialog()
{
    released(TypeDrag);
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Выбор файла прошивки"),
        FirmwareFolder::forDialog(), tr("Файлы прошивки (*.bin)"));
    if (!path.isEmpty())
        FirmwareFolder::remember(path);
    hidWrapper->setFileName(path);
}

void UIWrapper::setSettingsListToDefault()
{
    FeatureLists::resetToDefaults(*settingsList, settingsDefaults);
}

void UIWrapper::setInitialQml()
{
    transparencyOk = compositorRunning();
    settingsDefaults = FeatureLists::settingsDefaults();
    settingsList = FeatureLists::createSettingsList(this);
    carModel = new ListModel();
    hidWrapper->setSettings(settingsList, carModel);
    tableStatusList = FeatureLists::statusNames();
    tableControlList = FeatureLists::controlNames();
    carProxyModel = new ListProxyModel();
    FeatureLists::configureProxy(*carProxyModel, carModel);
    presets = new PresetsBridge(
        carModel, carProxyModel, settingsList, [this] { return moduleIdentifier; }, this);
}

void UIWrapper::delay(quint32 msecs) { QThread::msleep(msecs); }

void UIWrapper::setModuleIdentity(QString identifier, QString serial)
{
    moduleIdentifier = identifier;
    moduleSerial = serial;
}
