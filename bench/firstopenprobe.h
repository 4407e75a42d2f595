#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <atomic>

class QQuickItem;
class QQuickView;
class QQuickWindow;

// Times the first opening of a panel the screens make only when it is first shown: from the
// click on the main button that opens it to the first frame that shows it. The time is split
// where the session controller has read the module and tells the screens: what is left after
// that is the screens' own part, the making of the panel included. Runs inside the programmer's
// own start-up, on its real window; prints one line
//   FIRSTOPEN panel=NAME total_ms=T module_ms=M screens_ms=S
// and ends the event loop with 0, or with 1 when the panel was not shown in time.
class FirstOpenProbe : public QObject {
    Q_OBJECT

public:
    // The settings panel (button "Настройки") or the car-database table window ("База данных").
    enum class Panel { Settings, Table };

    explicit FirstOpenProbe(Panel panel, QObject* parent = nullptr);

    // Waits for the main window and the module's identification, then clicks.
    void start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void waitUntilIdle();
    bool idle() const;
    void click();
    void watchModuleRead();
    void watchSettingsPanel();
    void watchFirstFrameOf(QQuickWindow* window);
    void report();
    void giveUp();
    QQuickItem* mainItem(const char* objectName) const;
    QString panelName() const;

    const Panel panel;
    QPointer<QQuickView> mainView;
    QElapsedTimer clock;
    // Set from the controller's and the render thread, read on the GUI thread.
    std::atomic<qint64> moduleReadNs { -1 };
    std::atomic<qint64> firstFrameNs { -1 };
    // The settings panel: 1 once it is visible, 2 once a frame has taken it in.
    std::atomic<int> panelStage { 0 };
    bool clicked = false;
};
