#pragma once

#include "exitcode.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Where the command line writes: results to stdout, as text or as one JSON document, and
// messages to stderr, so a script can keep the two apart.
//
// Messages are of two kinds. A note (what was kept, what happens next, a warning) is for a person
// and --quiet silences it. A failure is always written, and it is remembered: with --json the
// command's failure goes to stdout too, as {"error": {"exit", "kind", "message"}}, `kind` being a
// stable English word a script can test. Everything here may be called from several threads.
class CliOutput {
public:
    struct Failure {
        ExitCode code = ExitCode::Done;
        QString kind;
        QString message;
    };

    explicit CliOutput(bool json);

    bool json() const { return asJson; }
    // One JSON document with --json, otherwise the text; never both.
    void result(const QJsonObject& document, const QString& text) const;
    // A line of a result printed as it comes (flash --each), flushed at once.
    void line(const QString& text) const;
    // The same as one compact JSON document, names shown as result() shows them.
    void jsonLine(const QJsonObject& document) const;

    // How loud stderr is: --quiet leaves only failures, --progress asks for progress lines where
    // there is no terminal to draw a bar on.
    static void configure(bool quiet, bool progress);
    static bool quiet();
    // Whether progress is shown at all: a bar on a terminal, lines with --progress (never with
    // --quiet).
    static bool showsProgress();

    static void note(const QString& text);
    // Writes the failure to stderr, keeps the first one for the JSON error, returns its status.
    static ExitCode fail(ExitCode code, const QString& kind, const QString& text);
    // Keeps the failure for the JSON error without writing it (it was said another way).
    static void remember(ExitCode code, const QString& kind, const QString& message);
    // The failure kept, if any.
    static std::optional<Failure> failure();
    // Whether a JSON document already went to stdout: a command's status is then told in it.
    static bool documentWritten();
    // The JSON error document for a command that ended with `code` (the process with `status`:
    // a stop by a signal has its own), from the failure kept, or the status alone.
    static QJsonObject errorDocument(ExitCode code, int status);
    static QString kindOf(ExitCode code);

    // Everything on stderr goes through here, whole lines at a time, so the progress lines of
    // several modules (flash --all) are drawn around it instead of through it.
    static void writeError(const QByteArray& bytes);
    // The display drawn at the foot of stderr while modules are written at once; its clear and
    // redraw are called with the output's lock held.
    class Display {
    public:
        virtual ~Display() = default;
        virtual void clear() = 0;
        virtual void redraw() = 0;
    };
    static void setDisplay(Display* display);
    // Runs `draw` with the output's lock held (the display's own redrawing).
    template <typename Draw> static void locked(Draw draw)
    {
        lock();
        draw();
        unlock();
    }

private:
    static void lock();
    static void unlock();

    bool asJson;
};
