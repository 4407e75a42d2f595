/*
 * Lets a frameless window follow the cursor while a button is held. One timer drives moves and
 * another drives resizes, and both tick every TickMs. A tick reads the cursor through a
 * replaceable source and emits moveTo or resizeTo only when the cursor has moved since the last
 * reading. Moves and resizes share that last reading and the offset, so the caller runs one of
 * them at a time.
 */
#include "windowdragger.h"

#include <QCursor>
#include <QTimer>

WindowDragger::WindowDragger(QObject* parent)
    : QObject(parent)
    , moveTimer(new QTimer(this))
    , resizeTimer(new QTimer(this))
    , cursorPosition([] { return QCursor::pos(); })
{
    // Both timers repeat until the matching stop call.
    moveTimer->setInterval(TickMs);
    connect(moveTimer, &QTimer::timeout, this, &WindowDragger::moveTick);
    resizeTimer->setInterval(TickMs);
    connect(resizeTimer, &QTimer::timeout, this, &WindowDragger::resizeTick);
}

void WindowDragger::setCursorSource(std::function<QPoint()> source)
{
    cursorPosition = std::move(source);
}

void WindowDragger::startMove(QPoint grip)
{
    offset = grip;
    moveTimer->start();
}

void WindowDragger::startResize(QPoint pressedAt)
{
    // The offset is the cursor position minus the size at the press, so the size follows the
    // cursor from there. For example, a 400×300 window pressed with the cursor at (900,700) gives
    // an offset of (500,400), and moving the cursor to (950,720) gives 450×320.
    offset = cursorPosition() - pressedAt;
    resizeTimer->start();
}

void WindowDragger::stopMove() { moveTimer->stop(); }

void WindowDragger::stopResize() { resizeTimer->stop(); }

bool WindowDragger::cursorMoved(QPoint* cursor)
{
    *cursor = cursorPosition();
    // Compared with the reading of the previous tick, whether that tick was a move or a resize.
    if (*cursor == lastCursorPos)
        return false;
    lastCursorPos = *cursor;
    return true;
}

void WindowDragger::moveTick()
{
    QPoint cursor;
    if (cursorMoved(&cursor))
        emit moveTo(cursor - offset);
}

void WindowDragger::resizeTick()
{
    QPoint cursor;
    if (!cursorMoved(&cursor))
        return;
    const QPoint size = cursor - offset;
    emit resizeTo(QSize(size.x(), size.y()));
}
