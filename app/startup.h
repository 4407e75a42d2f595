#pragma once

#include <functional>

class QApplication;

// The programmer's start-up on an existing application object: the icon, quitting with the last
// window, the single-instance guard, the UI bridge and the event loop, then teardown.
class StartUp {
public:
    // `beforeBridge` runs once the guard has passed, right before the bridge is built (the demo
    // plugs in its simulated module there). Returns the process exit code: 0 when the start is
    // refused, otherwise the event loop's.
    static int run(QApplication& app, const std::function<void()>& beforeBridge = {});
};
