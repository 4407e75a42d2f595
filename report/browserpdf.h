#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A page laid out into PDF by the machine's own Chromium, headless: the shift report's charts are
// drawn by script, which only a browser runs, and a browser lays the page out on A4 as it prints
// it from a window. The command line stays free of any display library; a machine without
// Chromium is told so and can still write the page as HTML.
class BrowserPdf {
public:
    enum class Problem { None, NoBrowser, Failed, NotPdf, TimedOut, Stopped };
    struct Result {
        QByteArray pdf; // the whole file, checked to be one; empty unless problem is None
        Problem problem = Problem::None;
        QString detail; // the browser's last words when it failed
    };
    // TARSVIND_BROWSER when set, else chromium (or chromium-browser, google-chrome) on PATH;
    // empty when there is none.
    static QString browser();
    // Prints `html` as a page of a private folder; no browser is left running afterwards. Asked
    // now and then while the browser works, `stopped` ends the print at once when it says so.
    static Result print(const QByteArray& html, const std::function<bool()>& stopped,
        int timeoutMs = DefaultTimeoutMs);

    static constexpr int DefaultTimeoutMs = 120000;
};
