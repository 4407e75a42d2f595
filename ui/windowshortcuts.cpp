/*
 * Runs QML-window shortcuts from an event filter. Each key press on the window is matched against
 * the added entries in the order they were added. The first exact match runs its action and
 * consumes the press, unless the focused item claims the key.
 */
#include "windowshortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

WindowShortcuts::WindowShortcuts(QWindow* window)
    : QObject(window)
    , window(window)
{
    window->installEventFilter(this);
}

void WindowShortcuts::add(const QKeySequence& keys, std::function<void()> action)
{
    entries.append({ keys, std::move(action) });
}

bool WindowShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses on other objects, and every other event, pass through untouched.
    if (watched != window || event->type() != QEvent::KeyPress)
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    // The numeric keypad's navigation keys (NumLock off) come with KeypadModifier; they mean
    // what the main keys mean.
    const QKeySequence pressed(
        QKeyCombination(press->modifiers() & ~Qt::KeypadModifier, Qt::Key(press->key())));
    for (const Entry& entry : entries) {
        if (pressed.matches(entry.keys) != QKeySequence::ExactMatch)
            continue;
        // The press is left for the focused item to handle, and no later entry is tried.
        if (claimedByFocusItem(*press))
            return false;
        entry.action();
        return true;
    }
    return false;
}

bool WindowShortcuts::claimedByFocusItem(const QKeyEvent& press) const
{
    QObject* focus = window->focusObject();
    if (!focus || focus == window)
        return false;
    // This mirrors what a shortcut map does: an item that accepts the ShortcutOverride keeps the
    // key for itself. The event starts out ignored so that only the item's own acceptance counts.
    QKeyEvent override(QEvent::ShortcutOverride, press.key(), press.modifiers(), press.text());
    override.ignore();
    QCoreApplication::sendEvent(focus, &override);
    return override.isAccepted();
}
