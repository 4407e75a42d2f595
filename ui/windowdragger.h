#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>

class QTimer;

// Moves or resizes a frameless window after the cursor where the window system will not do it
// itself (X11 without a window manager): while the button is held, the cursor is looked at
// every few milliseconds and the window follows it. A tick where the cursor has not moved
// changes nothing, so a window the user does not move is left where the desktop put it.
class WindowDragger : public QObject {
    Q_OBJECT

public:
    static constexpr int TickMs = 10; // between two looks at the cursor

    explicit WindowDragger(QObject* parent = nullptr);

    // Where the ticks read the global cursor position; QCursor::pos() unless replaced.
    void setCursorSource(std::function<QPoint()> source);

    // The window's top left follows the cursor, kept at `grip` from it.
    void startMove(QPoint grip);
    // The window's bottom right follows the cursor; `pressedAt` is the window's size when the
    // button went down.
    void startResize(QPoint pressedAt);
    void stopMove();
    void stopResize();

public slots:
    // One look at the cursor each; the timers call them, and anyone may.
    void moveTick();
    void resizeTick();

signals:
    void moveTo(QPoint topLeft);
    void resizeTo(QSize size);

private:
    bool cursorMoved(QPoint* cursor);

    QTimer* moveTimer = nullptr;
    QTimer* resizeTimer = nullptr;
    QPoint offset;
    QPoint lastCursorPos;
    std::function<QPoint()> cursorPosition;
};
