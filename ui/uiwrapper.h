#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "modulerecords.h"
#include "translucency.h"

#include <functional>
#include <memory>

class FeedScheduler;
class HidWrapper;
class PresetsBridge;
class ReportBridge;
class QMLView;
class ScreenSignalRelay;
class QKeySequence;
class ControllerThread;
class ExitAfterWrite;
class ScreenItems;
class ScreenModels;
class WindowDragger;

// The one object between the QML screens and the rest of the program. It owns both windows,
// the lists the screens show and the session controller with its thread; it offers the screens
// their native operations (context property "form") and carries out on the GUI thread what the
// controller may not do itself: writing screen properties (ScreenItems), its boxes and the
// firmware file dialog (ControllerBoxes), resetting the settings list. It only dispatches: the
// boxes the screens ask for are BackupBoxes and ProgramBoxes, the guide HelpDocument, window
// dragging WindowDragger, the exit during a write ExitAfterWrite, the controller's thread
// ControllerThread, and the module's backups and journal ModuleRecords.
class UIWrapper : public QObject {
    Q_OBJECT

public:
    // Window modes of loadQml, as the screens name them.
    enum Mode : quint8 { StartMode = 1, LoadInfoMode = 2, LoadMainMode = 3 };
    // What pressed()/released() start and stop.
    enum DragKind : quint8 { TypeDrag = 1, TypeResize = 2 };
    // How often a waiting exit looks whether the write has ended.
    static constexpr int ExitWaitCheckMs = 20;

    // The title the desktop shows for both windows, in the chosen language.
    static QString windowTitle();
    static const QUrl defaultScreens;

    // `screens` is the folder holding main.qml and table.qml.
    explicit UIWrapper(QObject* parent = nullptr, const QUrl& screens = defaultScreens);
    ~UIWrapper() override;

    QMLView* mainWindow() const;
    QMLView* tableWindow() const;
    quint8 currentMode() const;
    // The session controller, for the program's own ending on a signal.
    HidWrapper* controller() const;
    // Where the drag and resize ticks read the global cursor position; QCursor::pos() unless
    // replaced.
    void setCursorSource(std::function<QPoint()> source);
    // Whether the window system composites translucent windows; CompositingManager::isRunning()
    // unless replaced. Asked again at every state change of the screens.
    void setCompositorProbe(std::function<bool()> probe);
    // What quit() does once no write runs; QCoreApplication::quit() unless replaced.
    void setProgramEnd(std::function<void()> end);

signals:
    void s_noTransparent();
    void s_transparent(); // a compositor has come back: the screens may be translucent again
    void s_click(quint8 code);
    // To the controller: a backup to put back, a library's firmware file to choose.
    void s_restore(QString path);
    void s_chooseFirmware(QString path);
    void s_pageUp();
    void s_pageDown();
    void s_upArrow();
    void s_downArrow();
    void s_rightArrow();
    void s_leftArrow();
    void s_tab();
    void s_home();
    void s_end();
    void s_help();

public slots:
    // A second start of the programmer: the window in use comes to the front, unminimised.
    void comeForward();
    void loadQml(bool show, quint8 m);
    bool help();
    void hide();
    void maximize();
    void showNormal();
    bool isMaximized();
    void pressed(quint8 kind, quint32 x, quint32 y);
    void released(quint8 kind);
    void click(quint8 code);
    void quit();
    void resize(int width, int height);
    QString getVersion();
    QString getFileDescription();
    QString getCopyright();
    QString getCompanyDomain();
    void sortCarListModel();
    void checkTransparency();
    // The connected module's backups for the restore list (rows of BackupListing), newest first;
    // none while no module is identified.
    QVariantList backups();
    // The connected module's journal for the history panel (rows of HistoryListing), newest
    // first, from every machine that shares the data folder.
    QVariantList history();
    // The journals the last history() could not read, each with its reason, as one line for the
    // panel; empty when every journal was read. A journal of another account is no empty one.
    QString historyUnreadable() const;
    // Puts a backup back: the controller checks the file and runs the restore as a save.
    void restoreBackup(QString path);
    // The user agreed, in a preset's question, to write over the module's erased page without a
    // backup: the save that follows does not ask it again.
    void agreeWithoutBackup();
    // The note on a setting of the settings panel for the car chosen there (see SettingsEnabling).
    QString settingHint(int setting);
    // A box with what the backup holds: its car and each of the fourteen settings.
    void showBackupContents(QString path);
    // Asks, then deletes the backup file; true when it is gone.
    bool deleteBackup(QString path);
    // A firmware file of the library chosen as the firmware button's dialog would choose it.
    void chooseFirmware(QString path);
    // A backup file from anywhere, or an empty path when the dialog was cancelled.
    QString chooseBackupFile();
    // Where the backups and the journal are kept, the home folder shortened to "~".
    QString getDataFolder();
    // Opens that folder in the desktop's file manager, making it first when missing.
    bool openDataFolder();
    // Asks before an exit that would lose choices not yet written; true to leave all the same.
    bool confirmDiscardChanges();
    // Says that the desktop could not open the guide ("help") or the data folder ("folder"),
    // with its path, where the screens would otherwise only grey a button.
    void tellNotOpened(QString what);

private slots:
    QVariant readQml(QString object, QString property);
    void setQmlFunctionality(quint8 functionality);
    void writeQml(QString object, QString property, QVariant value);
    void appendQml(QString object, QString property, QString text);
    void firmwareDialog();
    void setSettingsListToDefault();
    void setInitial();
    void setInitialQml();
    void createConnections();
    void message(quint8 type, QString text, QString infText);
    void resize(quint8 window, int width, int height);
    void drag();
    void resizeOnDrag();
    void delay(quint32 msecs);
    void setModuleIdentity(QString identifier, QString serial);
    void endOnceWritten();
    void helpOrTell();

private:
    void connectController();
    QMLView* createView(bool maximisable);
    void buildMainWindow(bool show);
    void openTableWindow();
    void returnToMainWindow();
    void showView(QMLView* view);
    bool startSystemDrag(quint8 kind);
    void createShortcuts(QMLView* view, bool table);
    QMLView* currentWindow() const;
    void stopController();

    QMLView* mainView = nullptr;
    QMLView* tableView = nullptr;
    HidWrapper* hidWrapper = nullptr;
    ScreenSignalRelay* screenSignals = nullptr; // the controller as the screens see it
    ControllerThread* controllerThread = nullptr;
    Translucency translucency;
    quint8 mode = 0;
    PresetsBridge* presets = nullptr;
    ReportBridge* report = nullptr;
    FeedScheduler* feed = nullptr; // the firmware feed, read in the background
    std::unique_ptr<ScreenModels> models; // the lists the screens show
    WindowDragger* dragger = nullptr;

    ExitAfterWrite* exitGuard = nullptr;
    std::unique_ptr<ScreenItems> items; // the main screen's items, as the controller sees them
    ModuleRecords records;

    QUrl screenFolder;
};
