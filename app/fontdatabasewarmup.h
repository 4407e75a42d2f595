#pragma once

#include <memory>

class QThread;

// Reads the system's font list on a thread of its own while the GUI thread builds the window.
// Fontconfig's first scan of the installed fonts costs about a tenth of the work before the first
// frame, and nothing needs it before the first text is laid out; done beside the window's OpenGL
// set-up it no longer adds to the wait. The font database is safe to use from any thread: the GUI
// thread finds the list ready, or waits for it as it would have waited for its own scan.
class FontDatabaseWarmUp {
public:
    // Starts the scan; needs the application object.
    FontDatabaseWarmUp();
    // Waits for the scan to finish (it takes milliseconds).
    ~FontDatabaseWarmUp();

    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

private:
    std::unique_ptr<QThread> thread;
};
