#pragma once

#include <QColor>

#include <functional>

// Whether the screens may be translucent: only where the window system composites windows.
// A compositor may be started or stopped while the programmer runs, so the question is asked
// again whenever the screens change state.
class Translucency {
public:
    Translucency();

    // CompositingManager::isRunning() unless replaced.
    void setProbe(std::function<bool()> probe);
    // Asks again; true when the answer differs from the last one.
    bool lookAgain();
    bool on() const;
    // What the windows are cleared with: transparent, or where nothing blends them with the
    // desktop the panels' own dark blue, so that their soft edges and fading panels never show
    // black.
    QColor clearColour() const;

private:
    std::function<bool()> composited;
    bool translucent = false;
};
