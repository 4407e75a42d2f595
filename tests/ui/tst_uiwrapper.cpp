/*
 * Drives UIWrapper, the bridge between the controller and the QML screens, through its windows,
 * modes, message boxes, shortcuts, file dialogs, backups and exit. The screens come from the
 * test's screens/ folder and modules are simulated on SimBus. init() makes a fresh bridge whose
 * cursor source returns the test's cursor field, so drags and resizes are driven by assigning that
 * field. cleanup() destroys the bridge, unplugs every simulated module and restores the working
 * directory that several tests change. Modal dialogs are answered by ModalDriver, which queues one
 * handler per expected dialog and rejects any other, so no test blocks on input.
 */
#include "backupstore.h"
#include "datafolder.h"
#include "hidwrapper.h"
#include "listobject.h"
#include "qmlview.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"
#include "uiwrapper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QQmlContext>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <deque>
#include <functional>
#include <memory>

namespace {

// Deals with the modal dialogs the bridge opens, one handler per dialog in order, so that no
// test waits for a person. A dialog nobody expected is rejected and counted.
class ModalDriver : public QObject {
public:
    // A modal dialog's own event loop still delivers timer events, so polling reaches dialogs
    // opened from inside the code under test.
    ModalDriver()
    {
        connect(&poll, &QTimer::timeout, this, &ModalDriver::look);
        poll.start(10);
    }
    // Handlers are used first in, first out: the first dialog that appears gets the first handler
    // queued.
    void expect(std::function<void(QWidget*)> handler) { handlers.push_back(std::move(handler)); }
    // unexpected counts dialogs rejected for want of a handler; handled counts dialogs given to
    // one.
    int unexpected = 0;
    int handled = 0;

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // lastSeen keeps a dialog that is still open from being handled again on later ticks; a
        // missing or hidden modal widget is skipped.
        if (!modal || !modal->isVisible() || modal == lastSeen)
            return;
        lastSeen = modal;
        auto* dialog = qobject_cast<QDialog*>(modal);
        // With no handler left the dialog is rejected so the code under test can go on, and
        // counted so tests can require unexpected == 0.
        if (handlers.empty()) {
            ++unexpected;
            if (dialog)
                dialog->reject();
            return;
        }
        // Removed from the queue before it runs, so each handler serves exactly one dialog.
        auto handler = std::move(handlers.front());
        handlers.pop_front();
        ++handled;
        handler(modal);
    }

    QTimer poll;
    std::deque<std::function<void(QWidget*)>> handlers;
    // A QPointer reads null once its dialog is deleted, so a new dialog made at the same address
    // is not taken for the old one.
    QPointer<QWidget> lastSeen;
};

// What recordBoxAndPress copied from the box it saw; icon -1 and buttons 0 mean no box was seen.
struct BoxSeen {
    int icon = -1;
    QString title, text, informativeText, cancelText;
    int buttons = 0;
};

// key is either a QMessageBox::StandardButton, whose button is clicked, or Qt::Key_Escape, sent as
// a key press so the box's own escape handling decides the answer.
std::function<void(QWidget*)> recordBoxAndPress(BoxSeen* seen, int key)
{
    return [seen, key](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return;
        seen->icon = box->icon();
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->informativeText = box->informativeText();
        seen->buttons = int(box->standardButtons());
        // Only boxes that have a Cancel button fill cancelText; for the rest it stays empty.
        if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
            seen->cancelText = cancel->text();
        if (key == Qt::Key_Escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(key))->click();
    };
}

// Chooses a file in Qt's own file dialog as a user types it. selectFile() leaves the name field
// alone once that field has the focus, which the dialog gives it as soon as its window is
// active: whether it had by then was a matter of timing.
void acceptFile(QFileDialog* dialog, const QString& path)
{
    // The object name of the name field in Qt's widget-based dialog; if it is not found the
    // QVERIFY fails the test.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    // Runs the dialog's accept slot by name, as its own button would, which takes the path from
    // the name field just filled.
    QMetaObject::invokeMethod(dialog, "accept");
}

// Counts every dialog it is handed, file dialog or not; an empty path cancels, any other path is
// typed in and accepted.
std::function<void(QWidget*)> chooseFile(const QString& path, int* dialogsSeen)
{
    return [path, dialogsSeen](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ++*dialogsSeen;
        if (!dialog)
            return;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        acceptFile(dialog, path);
    };
}

QUrl fixtureScreens()
{
    // Resolving "." against main.qml gives the screens folder itself, ending in a slash, which is
    // what UIWrapper is given in init().
    return QUrl::fromLocalFile(QFINDTESTDATA("screens/main.qml")).resolved(QUrl("."));
}

} // namespace

// Notes the thread a QML handler runs in.
class ThreadProbe : public QObject {
    Q_OBJECT
public:
    // One entry per call of note(), each the thread that call ran on.
    QList<QThread*> threads;
public slots:
    void note() { threads << QThread::currentThread(); }
};

class TestUIWrapper : public QObject {
    Q_OBJECT

public slots:
    // Installed as the handler for file URLs, so QDesktopServices::openUrl lands here instead of
    // starting a desktop application.
    void openDocument(const QUrl& url) { openedUrls << url; }

private slots:
    void init();
    void cleanup();
    void firmwareDialogOpensWhereTheLastFileWasChosen();
    void libraryChoiceReachesTheController();
    void constructionShowsTheMainWindow();
    void tableWindowOpensAnewAndReturns();
    void loadQmlWithoutShowOnlyChangesTheMode();
    void isMaximizedFollowsTheMode();
    void closeRequestReachesTheScreen();
    void screensHearTheControllerOnTheGuiThread();
    void messageBoxes_data();
    void messageBoxes();
    void propertyAccess_data();
    void propertyAccess();
    void writeMakesThePanelHoldingItsItem();
    void functionalityReachesTheScreen();
    void dragMovesOnlyWhenTheCursorMoves();
    void resizeStopsAtTheMinimum();
    void shortcutsPerWindow_data();
    void shortcutsPerWindow();
    void helpOpensTheFirstDocumentFound_data();
    void helpOpensTheFirstDocumentFound();
    void programStrings();
    void compositorDecidesTransparency();
    void settingsResetThroughTheBridge();
    void crcBoxAnswerReachesTheController_data();
    void crcBoxAnswerReachesTheController();
    void teardownStopsTheController();
    void backupsFollowTheModule();
    void dataFolderShownAndOpened_data();
    void dataFolderShownAndOpened();
    void exitWaitsForTheWrite_data();
    void exitWaitsForTheWrite();

private:
    // Held by pointer so that cleanup() and teardownStopsTheController can destroy the bridge at a
    // moment of their choosing.
    std::unique_ptr<UIWrapper> bridge;
    // What the cursor source installed in init() returns; tests move the pointer by assigning it.
    QPoint cursor;
    QList<QUrl> openedUrls;
    // The working directory before the test, put back in cleanup() because several tests switch
    // into temporary folders.
    QString startDir;
};

void TestUIWrapper::init()
{
    // Otherwise modules left plugged by an earlier test would be found by the new bridge's
    // controller.
    SimBus::instance().unplugAll();
    startDir = QDir::currentPath();
    cursor = QPoint(0, 0);
    bridge = std::make_unique<UIWrapper>(nullptr, fixtureScreens());
    bridge->setCursorSource([this] { return cursor; });
}

void TestUIWrapper::cleanup()
{
    bridge.reset();
    SimBus::instance().unplugAll();
    QDir::setCurrent(startDir);
}

void TestUIWrapper::constructionShowsTheMainWindow()
{
    QMLView* main = bridge->mainWindow();
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // Mode 1 is the main window's mode, the one isMaximizedFollowsTheMode returns to.
    QCOMPARE(bridge->currentMode(), quint8(1));
    QCOMPARE(main->title(), QString("Программатор Tarsvind CAN"));
    // The flags are compared as one number, so any flag added or dropped fails the check.
    QCOMPARE(int(main->flags()), 0x6801);
    QCOMPARE(main->color(), QColor(Qt::transparent));
    QCOMPARE(main->size(), QSize(640, 400));
    QCOMPARE(main->resizeMode(), QQuickView::SizeRootObjectToView);
    QVERIFY(main->rootObject());
    // The table window is made only when it is asked for.
    QVERIFY(!bridge->tableWindow());

    QQmlContext* context = main->rootContext();
    QCOMPARE(context->contextProperty("form").value<QObject*>(), bridge.get());
    QVERIFY(context->contextProperty("qml").value<QObject*>());
    QCOMPARE(context->contextProperty("view").value<QObject*>(), main);
    // One item per setting; settingsResetThroughTheBridge works on the first and the last.
    QCOMPARE(context->contextProperty("settingsListModel").value<QObjectList>().size(), 14);
    QVERIFY(context->contextProperty("carListModel").value<QObject*>());
}

void TestUIWrapper::tableWindowOpensAnewAndReturns()
{
    QMLView* main = bridge->mainWindow();
    // Twice, to show a table window is made anew after the first one has been destroyed.
    for (int opening = 0; opening < 2; ++opening) {
        bridge->loadQml(true, 2);
        QPointer<QMLView> table = bridge->tableWindow();
        QVERIFY(table);
        QCOMPARE(bridge->currentMode(), quint8(2));
        QVERIFY(table->isVisible());
        QVERIFY(!main->isVisible());
        // The table window's flags differ from the main window's 0x6801.
        QCOMPARE(int(table->flags()), 0xE801);
        // The minimum that resizeStopsAtTheMinimum stops at.
        QCOMPARE(table->minimumSize(), QSize(500, 265));
        QCOMPARE(table->title(), QString("Программатор Tarsvind CAN"));
        QQmlContext* context = table->rootContext();
        QCOMPARE(context->contextProperty("tableStatusListModel").toStringList().size(), 7);
        QCOMPARE(context->contextProperty("tableControlListModel").toStringList().size(), 6);
        QVERIFY(context->contextProperty("carListModel").value<QObject*>());
        // The table screen's context has no settings model: each window is given only its own
        // properties.
        QVERIFY(!context->contextProperty("settingsListModel").isValid());

        // The window system's close goes to the table screen, which returns to the main window.
        table->close();
        // A close moves to mode 3, with no table window left and the main window shown again.
        QCOMPARE(bridge->currentMode(), quint8(3));
        QVERIFY(!bridge->tableWindow());
        QVERIFY(main->isVisible());
        QTRY_VERIFY(!table); // deleted once control is back in the event loop
    }
}

void TestUIWrapper::loadQmlWithoutShowOnlyChangesTheMode()
{
    // Without show only the mode number changes: no table window is made and the main window stays
    // shown.
    bridge->loadQml(false, 2);
    QCOMPARE(bridge->currentMode(), quint8(2));
    QVERIFY(!bridge->tableWindow());
    bridge->hide(); // addresses the table window, which does not exist
    QVERIFY(bridge->mainWindow()->isVisible());
    QCOMPARE(bridge->mainWindow()->windowStates(), Qt::WindowNoState);
    QVERIFY(!bridge->isMaximized());
}

void TestUIWrapper::isMaximizedFollowsTheMode()
{
    QVERIFY(!bridge->isMaximized());
    // maximize() and isMaximized() act on the window of the current mode, so each window keeps a
    // state of its own.
    bridge->maximize();
    QVERIFY(bridge->isMaximized());

    bridge->loadQml(true, 2); // the table window is now the current one
    QVERIFY(!bridge->isMaximized());
    bridge->maximize();
    QVERIFY(bridge->isMaximized());
    bridge->showNormal();
    QVERIFY(!bridge->isMaximized());

    bridge->loadQml(false, 7); // no window at all
    QVERIFY(!bridge->isMaximized());
    bridge->loadQml(false, 1);
    QVERIFY(bridge->isMaximized()); // the main window's state again
}

void TestUIWrapper::closeRequestReachesTheScreen()
{
    QMLView* main = bridge->mainWindow();
    // The test screen counts close requests in closeRequests; the window stays shown because
    // QMLView only reports the close.
    main->close();
    QVERIFY(main->isVisible());
    QCOMPARE(main->rootObject()->property("closeRequests").toInt(), 1);
}

void TestUIWrapper::screensHearTheControllerOnTheGuiThread()
{
    ThreadProbe probe;
    // Set on the main window's context so the test screen can report into it.
    bridge->mainWindow()->rootContext()->setContextProperty("probe", &probe);
    // The "qml" object the screens listen to lives on the test's thread.
    QCOMPARE(
        bridge->mainWindow()->rootContext()->contextProperty("qml").value<QObject*>()->thread(),
        QThread::currentThread());
    // A new module starts the controller's reports; the generous timeout allows for the simulated
    // bus's polling.
    SimBus::instance().plugNew();
    QTRY_COMPARE_WITH_TIMEOUT(probe.threads.size(), 1, 50000);
    // The handler ran on the test's own thread, the one the windows belong to.
    QCOMPARE(probe.threads.first(), QThread::currentThread());
}

void TestUIWrapper::messageBoxes_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("buttons");

    const int ok = QMessageBox::Ok;
    const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const int escape = Qt::Key_Escape;
    // type is the controller's message code: 1 warning, 2 error, 3 question, any other value (7
    // here) a plain box without an icon.
    QTest::newRow("warning") << false << 1 << ok << int(QMessageBox::Warning) << "Внимание!" << ok;
    QTest::newRow("error") << false << 2 << ok << int(QMessageBox::Critical) << "Ошибка!" << ok;
    // The controller's OK/Cancel box asks: it is titled as a question, not as an error.
    QTest::newRow("question") << false << 3 << escape << int(QMessageBox::Question)
                              << "Подтверждение" << okCancel;
    QTest::newRow("other") << false << 7 << ok << int(QMessageBox::NoIcon) << "Сообщение" << ok;
    QTest::newRow("english warning")
        << true << 1 << ok << int(QMessageBox::Warning) << "Warning!" << ok;
    QTest::newRow("english error")
        << true << 2 << ok << int(QMessageBox::Critical) << "Error!" << ok;
    QTest::newRow("english question")
        << true << 3 << escape << int(QMessageBox::Question) << "Confirm" << okCancel;
}

void TestUIWrapper::messageBoxes()
{
    QFETCH(bool, english);
    QFETCH(int, type);
    QFETCH(int, press);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(int, buttons);

    // The guard removes it in every row; in the Russian rows it was never installed and the
    // removal just returns false.
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(QStringLiteral(":/i18n/tarsvind_screens_en.qm")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const auto removeTranslator
        = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    ModalDriver driver;
    BoxSeen seen;
    // Queued before the call, because message() stays in the box until the handler answers, as
    // handled == 1 right after the call shows.
    driver.expect(recordBoxAndPress(&seen, press));
    // Texts outside any single-byte code page survive unchanged.
    const QString text = QStringLiteral("Ошибка ✓ ÿ");
    // Called by name through the meta-object; invokeMethod returns false if no such slot exists.
    QVERIFY(QMetaObject::invokeMethod(bridge.get(), "message", Q_ARG(quint8, quint8(type)),
        Q_ARG(QString, text), Q_ARG(QString, QStringLiteral("подробности"))));
    QCOMPARE(driver.handled, 1);
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.informativeText, QString("подробности"));
    QCOMPARE(seen.buttons, buttons);
    // Only the question box has Cancel, whose text shows Qt's own catalogue following the
    // installed translator.
    if (type == 3)
        QCOMPARE(seen.cancelText, english ? QString("Cancel") : QString("Отмена"));
}

void TestUIWrapper::propertyAccess_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("exists");

    // fileNameText is an item of the test screen whose text starts as a single space.
    QTest::newRow("named item") << "fileNameText"
                                << "text" << true;
    QTest::newRow("unknown item") << "noSuchText"
                                  << "text" << false;
    QTest::newRow("unknown property") << "fileNameText"
                                      << "noSuchProperty" << false;
}

void TestUIWrapper::propertyAccess()
{
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(bool, exists);

    // Always the real item, even in rows that name a missing one, so those rows can show it was
    // left alone.
    QQuickItem* item = bridge->mainWindow()->rootObject()->findChild<QQuickItem*>("fileNameText");
    auto read = [&] {
        QVariant value;
        QMetaObject::invokeMethod(bridge.get(), "readQml", Q_RETURN_ARG(QVariant, value),
            Q_ARG(QString, object), Q_ARG(QString, property));
        return value;
    };
    // Missing items or properties read as an invalid QVariant.
    QCOMPARE(read(), exists ? QVariant(" ") : QVariant());

    // Written, then appended to: the expected text shows appendQml adds to what writeQml stored.
    QMetaObject::invokeMethod(bridge.get(), "writeQml", Q_ARG(QString, object),
        Q_ARG(QString, property), Q_ARG(QVariant, QVariant("firmware / a.bin")));
    QMetaObject::invokeMethod(bridge.get(), "appendQml", Q_ARG(QString, object),
        Q_ARG(QString, property), Q_ARG(QString, " (2)"));
    // For missing names neither call reaches the item, which keeps its single space.
    QCOMPARE(item->property("text").toString(), exists ? "firmware / a.bin (2)" : " ");
    QCOMPARE(read(), exists ? QVariant("firmware / a.bin (2)") : QVariant());
}

// A panel the screen makes only when it is first shown is made by a write to one of its items.
void TestUIWrapper::writeMakesThePanelHoldingItsItem()
{
    QQuickItem* root = bridge->mainWindow()->rootObject();
    // Before the write the item exists nowhere under the root.
    QCOMPARE(root->findChild<QQuickItem*>("carForeground"), nullptr);

    QMetaObject::invokeMethod(bridge.get(), "writeQml", Q_ARG(QString, "carForeground"),
        Q_ARG(QString, "text"), Q_ARG(QVariant, QVariant(QStringLiteral("Лада Веста 2008"))));
    const QQuickItem* item = root->findChild<QQuickItem*>("carForeground");
    QVERIFY(item);
    QCOMPARE(item->property("text").toString(), QStringLiteral("Лада Веста 2008"));
}

void TestUIWrapper::functionalityReachesTheScreen()
{
    // The number reaches the root item's functionality property unchanged.
    QMetaObject::invokeMethod(bridge.get(), "setQmlFunctionality", Q_ARG(quint8, 5));
    QCOMPARE(bridge->mainWindow()->rootObject()->property("functionality").toInt(), 5);
}

// The offscreen platform, like X11 without a window manager, refuses a system move, so the
// press falls back to the cursor-following timer.
void TestUIWrapper::dragMovesOnlyWhenTheCursorMoves()
{
    QMLView* main = bridge->mainWindow();
    main->setPosition(100, 100);
    cursor = QPoint(130, 120); // the press point, 30/20 inside the window

    // Button 1 pressed at 30,20 inside the window; with the cursor at 130,120 the window's place
    // is cursor minus that offset, 100,100, so this first tick leaves it where it is.
    bridge->pressed(1, 30, 20);
    QMetaObject::invokeMethod(bridge.get(), "drag");
    QCOMPARE(main->position(), QPoint(100, 100));

    // Cursor at 530,320: the window follows to 530-30, 320-20 = 500,300.
    cursor = QPoint(530, 320);
    QMetaObject::invokeMethod(bridge.get(), "drag");
    QCOMPARE(main->position(), QPoint(500, 300));

    main->setPosition(10, 10); // moved by someone else: a tick without cursor motion leaves it
    QMetaObject::invokeMethod(bridge.get(), "drag");
    QCOMPARE(main->position(), QPoint(10, 10));

    // The timer really drives it, and releasing stops it.
    cursor = QPoint(60, 50);
    // 60-30, 50-20 = 30,30, reached through the bridge's own timer with no explicit drag() call.
    QTRY_COMPARE(main->position(), QPoint(30, 30));
    bridge->released(1);
    cursor = QPoint(300, 300);
    QTest::qWait(50);
    // After release the move to 300,300 is ignored.
    QCOMPARE(main->position(), QPoint(30, 30));
}

void TestUIWrapper::resizeStopsAtTheMinimum()
{
    bridge->loadQml(true, 2);
    QMLView* table = bridge->tableWindow();
    QCOMPARE(table->size(), QSize(800, 600));
    // Button 2 pressed at 800,600 with the cursor at 1000,700.
    cursor = QPoint(1000, 700);
    bridge->pressed(2, 800, 600);
    cursor = QPoint(900, 650);
    // The cursor moved by -100,-50, so the size goes from 800x600 to 700x550.
    QMetaObject::invokeMethod(bridge.get(), "resizeOnDrag");
    QCOMPARE(table->size(), QSize(700, 550));
    cursor = QPoint(300, 200);
    // A move of -700,-500 would go below the table window's minimum, so the size stops at 500x265.
    QMetaObject::invokeMethod(bridge.get(), "resizeOnDrag");
    QCOMPARE(table->size(), QSize(500, 265));
    bridge->released(2);
}

void TestUIWrapper::shortcutsPerWindow_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("key"); // with its modifiers
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<bool>("emitted");

    // SIGNAL() gives the signature string that QSignalSpy takes in its const char* form.
    const QByteArray pageUp = SIGNAL(s_pageUp());
    QTest::newRow("main PageUp") << false << int(Qt::Key_PageUp) << pageUp << true;
    QTest::newRow("main PageDown")
        << false << int(Qt::Key_PageDown) << QByteArray(SIGNAL(s_pageDown())) << true;
    QTest::newRow("main Home") << false << int(Qt::Key_Home) << QByteArray(SIGNAL(s_home()))
                               << true;
    QTest::newRow("main End") << false << int(Qt::Key_End) << QByteArray(SIGNAL(s_end())) << true;
    QTest::newRow("main F1") << false << int(Qt::Key_F1) << QByteArray(SIGNAL(s_help())) << true;
    // Arrow keys and Tab are shortcuts only in the table window; in the main window they must emit
    // nothing.
    QTest::newRow("main Up") << false << int(Qt::Key_Up) << QByteArray(SIGNAL(s_upArrow()))
                             << false;
    QTest::newRow("main Tab") << false << int(Qt::Key_Tab) << QByteArray(SIGNAL(s_tab())) << false;
    QTest::newRow("table PageUp") << true << int(Qt::Key_PageUp) << pageUp << true;
    QTest::newRow("table Up") << true << int(Qt::Key_Up) << QByteArray(SIGNAL(s_upArrow())) << true;
    QTest::newRow("table Down") << true << int(Qt::Key_Down) << QByteArray(SIGNAL(s_downArrow()))
                                << true;
    QTest::newRow("table Left") << true << int(Qt::Key_Left) << QByteArray(SIGNAL(s_leftArrow()))
                                << true;
    QTest::newRow("table Right") << true << int(Qt::Key_Right) << QByteArray(SIGNAL(s_rightArrow()))
                                 << true;
    QTest::newRow("table Tab") << true << int(Qt::Key_Tab) << QByteArray(SIGNAL(s_tab())) << true;
    QTest::newRow("table End") << true << int(Qt::Key_End) << QByteArray(SIGNAL(s_end())) << true;
    // The numeric keypad with NumLock off: the same keys, with KeypadModifier.
    const int keypad = int(Qt::KeypadModifier);
    QTest::newRow("main keypad PageDown")
        << false << (keypad | Qt::Key_PageDown) << QByteArray(SIGNAL(s_pageDown())) << true;
    QTest::newRow("main keypad Home")
        << false << (keypad | Qt::Key_Home) << QByteArray(SIGNAL(s_home())) << true;
    QTest::newRow("table keypad Up")
        << true << (keypad | Qt::Key_Up) << QByteArray(SIGNAL(s_upArrow())) << true;
    QTest::newRow("table keypad End")
        << true << (keypad | Qt::Key_End) << QByteArray(SIGNAL(s_end())) << true;
}

void TestUIWrapper::shortcutsPerWindow()
{
    QFETCH(bool, table);
    QFETCH(int, key);
    QFETCH(QByteArray, signal);
    QFETCH(bool, emitted);

    // Opening the table window hides the main one, so the keys go to the table.
    if (table)
        bridge->loadQml(true, 2);
    QWindow* window = table ? static_cast<QWindow*>(bridge->tableWindow()) : bridge->mainWindow();
    // Key events go to the active window, so the test waits until the chosen window has it.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // F1 where the desktop cannot open the guide says so in a box; closed here, as a user would.
    ModalDriver driver;
    QSignalSpy spy(bridge.get(), signal.constData());
    // The data's int packs key and modifiers together; they are split again here for keyClick.
    QTest::keyClick(window, Qt::Key(key & ~Qt::KeyboardModifierMask),
        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(spy.count(), emitted ? 1 : 0);
}

void TestUIWrapper::helpOpensTheFirstDocumentFound_data()
{
    QTest::addColumn<QString>("placedIn"); // "", "working", "beside", "above", "both"
    QTest::addColumn<bool>("viewer"); // an application is registered for PDF files
    QTest::addColumn<bool>("opened");

    // No guide anywhere: help() returns false and opens nothing.
    QTest::newRow("nowhere") << "" << true << false;
    QTest::newRow("working directory") << "working" << true << true;
    QTest::newRow("beside the program") << "beside" << true << true;
    QTest::newRow("one folder above the program") << "above" << true << true;
    QTest::newRow("both: working directory first") << "both" << true << true;
    // The guide is found, yet with no application registered for PDF help() must return false and
    // open nothing, even though the file URL handler would take the URL.
    QTest::newRow("found, but nothing can show it") << "working" << false << false;
}

void TestUIWrapper::helpOpensTheFirstDocumentFound()
{
    QFETCH(QString, placedIn);
    QFETCH(bool, viewer);
    QFETCH(bool, opened);
    // The empty row expects nothing to be found, which cannot hold where the guide is installed at
    // the built-in path.
    if (placedIn.isEmpty() && QFileInfo::exists(QStringLiteral(TARSVIND_INSTALLED_HELP)))
        QSKIP("the installed programmer's guide is on this machine, and is rightly found");

    // The desktop's registry of applications, private to the test: with or without a viewer.
    QTemporaryDir desktop;
    const QString applications = desktop.filePath("data/applications");
    QVERIFY(QDir().mkpath(applications));
    if (viewer) {
        QFile entry(applications + "/viewer.desktop");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"
                    "MimeType=application/pdf;\n");
    }
    // The system data and config search paths point to a folder that does not exist, so only the
    // test's own applications folder is read.
    const QByteArray emptyDirs = desktop.filePath("none").toUtf8();
    const QList<QPair<const char*, QByteArray>> environment {
        { "XDG_DATA_HOME", desktop.filePath("data").toUtf8() }, { "XDG_DATA_DIRS", emptyDirs },
        { "XDG_CONFIG_HOME", emptyDirs }, { "XDG_CONFIG_DIRS", emptyDirs }
    };
    QList<QPair<const char*, QByteArray>> saved;
    // Old values are saved first; restoreEnvironment unsets the ones that were unset before rather
    // than leaving them empty.
    for (const auto& [name, value] : environment) {
        saved.append({ name, qgetenv(name) });
        qputenv(name, value);
    }
    auto restoreEnvironment = qScopeGuard([&] {
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    });

    // An empty working folder, so help/Help.pdf exists there only when this row places it.
    QTemporaryDir working;
    QVERIFY(QDir::setCurrent(working.path()));
    const QString inWorking = working.filePath("help/Help.pdf");
    // Next to the program itself, outside the temporary folders; removeBeside deletes both of
    // these help folders afterwards.
    const QString beside = QCoreApplication::applicationDirPath() + "/help/Help.pdf";
    auto place = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
    };
    if (placedIn == "working" || placedIn == "both")
        QVERIFY(place(inWorking));
    if (placedIn == "beside" || placedIn == "both")
        QVERIFY(place(beside));
    const QString above = QCoreApplication::applicationDirPath() + "/../help/Help.pdf";
    if (placedIn == "above")
        QVERIFY(place(above));
    auto removeBeside = qScopeGuard([&] {
        QDir(QFileInfo(beside).path()).removeRecursively();
        QDir(QFileInfo(above).path()).removeRecursively();
    });

    openedUrls.clear();
    // Sends file URLs to openDocument during help(), so the test sees the URL instead of a viewer
    // starting.
    QDesktopServices::setUrlHandler("file", this, "openDocument");
    const bool result = bridge->help();
    QDesktopServices::unsetUrlHandler("file");

    QCOMPARE(result, opened);
    if (!opened) {
        QVERIFY(openedUrls.isEmpty());
        return;
    }
    // For "both" the copy in the working directory is expected: it is looked for first.
    const QString expected = placedIn == "beside" ? beside
        : placedIn == "above"                     ? QFileInfo(above).absoluteFilePath()
                                                  : inWorking;
    QCOMPARE(openedUrls, QList<QUrl> { QUrl::fromLocalFile(expected) });
}

void TestUIWrapper::programStrings()
{
    QCOMPARE(bridge->getVersion(), QString("1.2.4494"));
    QCOMPARE(bridge->getFileDescription(), QString("Программатор Tarsvind CAN Телематика"));
    QVERIFY(bridge->getCopyright().contains("Tarsvind"));
    QVERIFY(!bridge->getCompanyDomain().contains("://"));
    QVERIFY(QUrl("https://" + bridge->getCompanyDomain()).isValid());
}

// Without a compositor the windows are drawn over an opaque colour and the screens take their
// no-transparency path; a compositor starting or stopping is followed at the next check.
void TestUIWrapper::compositorDecidesTransparency()
{
    bool composited = true;
    // The probe reads the test's flag, so each checkTransparency() sees what the test set last.
    bridge->setCompositorProbe([&composited] { return composited; });
    QSignalSpy opaque(bridge.get(), &UIWrapper::s_noTransparent);
    QSignalSpy translucent(bridge.get(), &UIWrapper::s_transparent);
    QMLView* main = bridge->mainWindow();

    bridge->checkTransparency();
    // With a compositor present, as at start, there is no change to tell.
    QCOMPARE(opaque.count() + translucent.count(), 0);
    composited = false;
    bridge->checkTransparency();
    bridge->checkTransparency(); // told once per change
    QCOMPARE(opaque.count(), 1);
    // Alpha 255: the main window's colour turns opaque when transparency is lost.
    QCOMPARE(main->color().alpha(), 255);

    // Every window shown while there is no compositor is opaque and tells its screen.
    bridge->loadQml(true, 2);
    QCOMPARE(bridge->tableWindow()->color().alpha(), 255);
    // Showing the table window while opaque tells its screen with a second s_noTransparent.
    QCOMPARE(opaque.count(), 2);

    composited = true;
    bridge->checkTransparency();
    QCOMPARE(translucent.count(), 1);
    QCOMPARE(main->color(), QColor(Qt::transparent));
    QCOMPARE(bridge->tableWindow()->color(), QColor(Qt::transparent));
    // The compositor's return is told once by s_transparent and makes both windows transparent,
    // with no further opaque signal.
    QCOMPARE(opaque.count(), 2);
}

void TestUIWrapper::settingsResetThroughTheBridge()
{
    const QObjectList items = bridge->mainWindow()
                                  ->rootContext()
                                  ->contextProperty("settingsListModel")
                                  .value<QObjectList>();
    // Item 0 comes back on after the reset and item 13 stays off, as the checks below show.
    auto* on = qobject_cast<ListObject*>(items[0]);
    auto* off = qobject_cast<ListObject*>(items[13]);
    on->setChecked(false);
    // Attached after the manual change, so the spies count only what the reset does: item 0
    // changes back, item 13 is left alone and emits nothing.
    QSignalSpy spyOn(on, &ListObject::checkedChanged);
    QSignalSpy spyOff(off, &ListObject::checkedChanged);
    QVERIFY(QMetaObject::invokeMethod(bridge.get(), "setSettingsListToDefault"));
    QVERIFY(on->checked());
    QVERIFY(!off->checked());
    QCOMPARE(spyOn.count(), 1);
    QCOMPARE(spyOff.count(), 0);
}

void TestUIWrapper::crcBoxAnswerReachesTheController_data()
{
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("fileDialogs");

    // OK asks for another file, so a second file dialog opens and is cancelled; Cancel or Escape
    // ends after the first.
    QTest::newRow("OK: choose again") << int(QMessageBox::Ok) << 2;
    QTest::newRow("Cancel: give up") << int(QMessageBox::Cancel) << 1;
    QTest::newRow("Escape: give up") << int(Qt::Key_Escape) << 1;
}

// The CRC box is the controller's one question: its answer decides whether the file dialog
// comes back. Run against the real controller and a simulated module.
void TestUIWrapper::crcBoxAnswerReachesTheController()
{
    QFETCH(int, press);
    QFETCH(int, fileDialogs);

    // An empty working folder holding only firmware/ and the broken file.
    QTemporaryDir working;
    QVERIFY(QDir::setCurrent(working.path()));
    QVERIFY(QDir().mkdir("firmware"));
    QByteArray broken = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(1) });
    // XOR on the last byte damages the image without changing its size, so the file fails its
    // CRC32 check.
    broken[broken.size() - 1] = char(broken.back() ^ 0x5A);
    QFile file(working.filePath("firmware/broken.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(broken) == broken.size());
    file.close();

    SimBus::instance().plugNew();
    QQuickItem* deviceText
        = bridge->mainWindow()->rootObject()->findChild<QQuickItem*>("deviceText");
    // The device text leaves its initial single space once the module has been identified.
    QTRY_VERIFY_WITH_TIMEOUT(deviceText->property("text").toString() != " ", 50000);

    ModalDriver driver;
    int dialogs = 0;
    BoxSeen seen;
    // Three handlers in the order the dialogs come: pick the broken file, answer the CRC box, then
    // cancel a second file dialog if one appears.
    driver.expect(chooseFile(file.fileName(), &dialogs));
    driver.expect(recordBoxAndPress(&seen, press));
    driver.expect(chooseFile(QString(), &dialogs));
    // Polling resumes only once the information session has ended; a click before is ignored.
    const int polls = SimBus::instance().enumerations();
    QTRY_VERIFY_WITH_TIMEOUT(SimBus::instance().enumerations() > polls, 50000);
    bridge->click(1);
    // The controller's CRC message shows the broken file reached the check.
    QTRY_COMPARE_WITH_TIMEOUT(seen.text, QString("CRC32 файла некорректна!"), 50000);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, fileDialogs, 50000);
    // Half a second more, so a dialog arriving late would still be counted.
    QTest::qWait(500);
    QCOMPARE(dialogs, fileDialogs);
    QCOMPARE(driver.unexpected, 0);
}

// A technician keeps his files in folders of his own: the dialog opens where the last file was
// chosen, also in a later run, and in the working folder's firmware/ while there is no such
// folder any more.
void TestUIWrapper::firmwareDialogOpensWhereTheLastFileWasChosen()
{
    QTemporaryDir data;
    DataFolder::setPath(data.path());
    auto resetDataFolder = qScopeGuard([] { DataFolder::setPath(QString()); });
    QTemporaryDir working;
    QVERIFY(QDir::setCurrent(working.path()));
    QVERIFY(QDir().mkpath("firmware") && QDir().mkpath("own/files"));
    const QByteArray image = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(1) });
    QFile file(working.filePath("own/files/chosen.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(image) == image.size());
    file.close();
    SimBus::instance().plugNew();
    QQuickItem* deviceText
        = bridge->mainWindow()->rootObject()->findChild<QQuickItem*>("deviceText");
    QTRY_VERIFY_WITH_TIMEOUT(deviceText->property("text").toString() != " ", 50000);

    QStringList openedIn;
    // Each handler notes the folder its dialog opened in, as a canonical path so links in the
    // temporary path still compare equal, then chooses the file or cancels.
    const auto choose = [&](const QString& path) {
        return [&openedIn, path](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            openedIn << QDir(dialog->directory()).canonicalPath();
            if (path.isEmpty())
                dialog->reject();
            else
                acceptFile(dialog, path);
        };
    };
    ModalDriver driver;
    driver.expect(choose(file.fileName()));
    driver.expect(choose(QString()));
    driver.expect(choose(QString()));
    // Each opening waits for a new poll, since a click during the information session is ignored,
    // then presses button 1 and waits until one more dialog has been seen.
    const auto openDialog = [&](int times) {
        const int polls = SimBus::instance().enumerations();
        QTRY_VERIFY_WITH_TIMEOUT(SimBus::instance().enumerations() > polls, 50000);
        bridge->click(1);
        QTRY_COMPARE_WITH_TIMEOUT(openedIn.size(), times, 50000);
    };

    // First opening: nothing remembered, so firmware/; the file is then chosen from own/files.
    openDialog(1);
    // Second opening: in own/files, where the file was chosen; cancelled.
    openDialog(2);
    // With own/ gone the third opening falls back to firmware/.
    QVERIFY(QDir(working.filePath("own")).removeRecursively());
    openDialog(3);

    const QString firmware = QDir(working.filePath("firmware")).canonicalPath();
    QCOMPARE(openedIn,
        (QStringList { firmware, QDir(working.path()).canonicalPath() + "/own/files", firmware }));
    QCOMPARE(driver.unexpected, 0);
    QDir::setCurrent(startDir);
}

// The notice's click: the library's file goes to the controller with the choice.
void TestUIWrapper::libraryChoiceReachesTheController()
{
    QSignalSpy clicks(bridge.get(), &UIWrapper::s_click);
    QSignalSpy choices(bridge.get(), &UIWrapper::s_chooseFirmware);
    // Only s_chooseFirmware is emitted, carrying the path; no s_click goes with it.
    bridge->chooseFirmware("/library/T-0102-0300-1.02.0035.bin");
    QCOMPARE(choices.count(), 1);
    QCOMPARE(choices.at(0).at(0).toString(), QStringLiteral("/library/T-0102-0300-1.02.0035.bin"));
    QCOMPARE(clicks.count(), 0);
}

void TestUIWrapper::teardownStopsTheController()
{
    SimBus& bus = SimBus::instance();
    // Waits until the controller is polling, so a count that stops rising afterwards shows it was
    // stopped.
    QTRY_VERIFY(bus.enumerations() > 0);
    bridge.reset();
    const int polls = bus.enumerations();
    // 300 ms with no new poll after the bridge was destroyed.
    QTest::qWait(300);
    QCOMPARE(bus.enumerations(), polls);
}

// The restore list shows the backups of the module the controller last identified, and a
// chosen one goes to the controller with the restore.
void TestUIWrapper::backupsFollowTheModule()
{
    QTemporaryDir data;
    DataFolder::setPath(data.path());
    auto resetDataFolder = qScopeGuard([] { DataFolder::setPath(QString()); });
    BackupRecord record;
    record.identifier = "A-120b-0500";
    record.serial = "000123";
    record.firmwareVersion = "1.02.0034";
    // Given in UTC, so the record does not depend on the machine's time zone.
    record.time = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    record.page = ScenarioBuilder::settingsPage(1001, { true });
    // stored.path is where both the restore list and the file dialog must point.
    const BackupStore::Stored stored = BackupStore().store(record);
    QCOMPARE(stored.outcome, BackupStore::Outcome::Stored);

    QVERIFY(bridge->backups().isEmpty()); // no module identified yet
    HidWrapper* controller = bridge->controller();
    // The identity signal is emitted by hand: the list follows it, and empties for a serial with
    // no backups.
    emit controller->s_moduleIdentity("A-120b-0500", "000123");
    QTRY_COMPARE(bridge->backups().size(), 1);
    QCOMPARE(bridge->backups().value(0).toMap().value("path").toString(), stored.path);
    emit controller->s_moduleIdentity("A-120b-0500", "000124");
    QTRY_VERIFY(bridge->backups().isEmpty());

    // A file from elsewhere: the dialog opens where this module's backups are.
    emit controller->s_moduleIdentity("A-120b-0500", "000123");
    QTRY_COMPARE(bridge->backups().size(), 1);
    ModalDriver driver;
    QString openedIn;
    // The dialog must open in the folder of this module's backups and offer only .json files.
    driver.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        openedIn = dialog->directory().absolutePath();
        QCOMPARE(dialog->nameFilters(), QStringList { "Резервные копии (*.json)" });
        acceptFile(dialog, stored.path);
    });
    driver.expect([](QWidget* widget) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget))
            dialog->reject();
    });
    // The first call returns the chosen path; the second dialog is cancelled and gives an empty
    // string.
    QCOMPARE(bridge->chooseBackupFile(), stored.path);
    QCOMPARE(openedIn, QFileInfo(stored.path).absolutePath());
    QCOMPARE(bridge->chooseBackupFile(), QString()); // cancelled
    QCOMPARE(driver.unexpected, 0);

    QSignalSpy clicks(bridge.get(), &UIWrapper::s_click);
    QSignalSpy restores(bridge.get(), &UIWrapper::s_restore);
    // restoreBackup emits s_restore with the path and no s_click.
    bridge->restoreBackup(stored.path);
    QCOMPARE(restores.count(), 1);
    QCOMPARE(restores.at(0).at(0).toString(), stored.path);
    QCOMPARE(clicks.count(), 0);
}

void TestUIWrapper::dataFolderShownAndOpened_data()
{
    QTest::addColumn<QString>("under"); // "home" or "elsewhere"
    QTest::addColumn<bool>("existing");

    QTest::newRow("in the home folder, shortened") << "home" << true;
    QTest::newRow("elsewhere, in full") << "elsewhere" << true;
    QTest::newRow("missing: made, then opened") << "elsewhere" << false;
}

void TestUIWrapper::dataFolderShownAndOpened()
{
    QFETCH(QString, under);
    QFETCH(bool, existing);

    QTemporaryDir home, elsewhere;
    const QByteArray savedHome = qgetenv("HOME");
    // HOME points at a temporary folder, so the "~" shortening is checked against a known prefix.
    qputenv("HOME", home.path().toUtf8());
    auto restoreHome = qScopeGuard([&] {
        qputenv("HOME", savedHome);
        DataFolder::setPath(QString());
    });
    const QString folder
        = (under == "home" ? home.path() : elsewhere.path()) + "/data/tarsvind-programmer";
    if (existing)
        QVERIFY(QDir().mkpath(folder));
    DataFolder::setPath(folder);

    // Under HOME the prefix becomes "~"; anywhere else the full path is shown.
    QCOMPARE(
        bridge->getDataFolder(), under == "home" ? QString("~/data/tarsvind-programmer") : folder);

    openedUrls.clear();
    QDesktopServices::setUrlHandler("file", this, "openDocument");
    // In the missing-folder row openDataFolder makes the folder before opening it, as the final
    // isDir check shows.
    const bool opened = bridge->openDataFolder();
    QDesktopServices::unsetUrlHandler("file");
    QVERIFY(opened);
    QCOMPARE(openedUrls, QList<QUrl> { QUrl::fromLocalFile(folder) });
    QVERIFY(QFileInfo(folder).isDir());
}

void TestUIWrapper::exitWaitsForTheWrite_data()
{
    QTest::addColumn<bool>("writing");
    QTest::newRow("at rest: ends at once") << false;
    QTest::newRow("firmware write: finished first") << true;
}

// The exit button and the window's close both reach quit(). A firmware write under way is let
// finish, every block written and the area closed, before the program ends; the screens stay up
// meanwhile. Run against the real controller and a module paced as a USB full-speed device.
void TestUIWrapper::exitWaitsForTheWrite()
{
    QFETCH(bool, writing);

    QTemporaryDir working;
    QVERIFY(QDir::setCurrent(working.path()));
    QVERIFY(QDir().mkdir("firmware"));
    // With a car database of its own (written first), so the write asks nothing about the
    // module's.
    const QByteArray image = ScenarioBuilder::firmwareFile(
        { ScenarioBuilder::carDatabaseSection(), ScenarioBuilder::firmwareSection(256) });
    QFile file(working.filePath("firmware/full.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(image) == image.size());
    file.close();

    // The module is kept at hand so the end callback can read its last area write.
    std::shared_ptr<SimModule> module = SimBus::instance().plugNew();
    // A page to back up, so the write starts without the box of a write without a backup.
    module->setSettingsPage(ScenarioBuilder::settingsPage(101, QList<bool>(14, false)));
    QQuickItem* deviceText
        = bridge->mainWindow()->rootObject()->findChild<QQuickItem*>("deviceText");
    QTRY_VERIFY_WITH_TIMEOUT(deviceText->property("text").toString() != " ", 50000);

    // ends counts calls of the program-end callback; atEnd keeps the module's area write at that
    // moment.
    int ends = 0;
    SimModule::AreaWrite atEnd;
    bridge->setProgramEnd([&] {
        ++ends;
        atEnd = module->lastAreaWrite();
    });

    if (writing) {
        ModalDriver driver;
        int dialogs = 0;
        driver.expect(chooseFile(file.fileName(), &dialogs));
        const int polls = SimBus::instance().enumerations();
        QTRY_VERIFY_WITH_TIMEOUT(SimBus::instance().enumerations() > polls, 50000);
        bridge->click(1);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 50000);
        // Paced from here on, so the write is slow enough for quit() to land in its middle.
        module->setPaced(true);
        // Pressed until the write starts (the file is checked against the module first), then
        // left well in, with most of it still to come.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         // Button 3 is pressed again and again while no block is written yet, as
                         // presses before the file has been checked against the module start
                         // nothing; the wait ends at 20 blocks.
                         if (module->lastAreaWrite().blocks == 0)
                             bridge->click(3);
                         QTest::qWait(50);
                         return module->lastAreaWrite().blocks >= 20;
                     },
                     15000),
            "the write did not start");
        // Fewer than 200 of the 256 blocks: most of the write is still to come when quit() is
        // called.
        QVERIFY(module->lastAreaWrite().blocks < 200);
        QCOMPARE(driver.unexpected, 0);
    }

    bridge->quit();
    if (writing) {
        // quit() during the write does not end the program at once, and the main window stays
        // shown.
        QCOMPARE(ends, 0);
        QVERIFY(bridge->mainWindow()->isVisible());
        bridge->quit(); // the window's close, meanwhile: still waiting
        QCOMPARE(ends, 0);
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 50000);
        // The end comes only with all 256 blocks written and the area closed.
        QCOMPARE(atEnd.blocks, 256);
        QVERIFY(atEnd.closed);
    } else {
        QCOMPARE(ends, 1);
    }
    // Nothing starts after the exit was asked for.
    const int exchanges = module->exchangeCount();
    bridge->click(4);
    // 300 ms without a new exchange after button 4 was pressed.
    QTest::qWait(300);
    QCOMPARE(module->exchangeCount(), exchanges);
}

QTEST_MAIN(TestUIWrapper)
#include "tst_uiwrapper.moc"
