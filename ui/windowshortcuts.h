#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QKeyEvent;
class QWindow;

// Keyboard shortcuts of one QML window. QShortcut matches only widget windows once a
// QApplication exists, so the window's key presses are watched here instead, with the same
// rule as a shortcut: a key the focused item claims for itself (a text field's Home and End,
// for instance) stays with that item.
class WindowShortcuts : public QObject {
    Q_OBJECT

public:
    explicit WindowShortcuts(QWindow* window); // a child of the window, living as long as it
    void add(const QKeySequence& keys, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool claimedByFocusItem(const QKeyEvent& press) const;

    struct Entry {
        QKeySequence keys;
        std::function<void()> action;
    };
    QWindow* window;
    QList<Entry> entries;
};
