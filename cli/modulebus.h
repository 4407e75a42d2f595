#pragma once

#include "exitcode.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The modules on the USB bus, as hidapi enumerates them, and the choice of the one a command
// works with: by its path (which changes at every plug-in), by its serial number (which does
// not), or the only one there is.
class ModuleBus {
public:
    struct Module {
        QByteArray path;
        QString usbSerial;
    };
    struct Wanted {
        QString path;
        QString serial;
    };
    struct Choice {
        std::optional<Module> module;
        ExitCode code = ExitCode::Done;
        QString kind; // for --json when no module was chosen
        QString error; // for stderr when no module was chosen
    };
    // Asked between two looks at the bus; true ends the wait.
    using Interrupted = std::function<bool()>;
    // The serial number the module gives of itself (its information record), asked of a module
    // whose USB serial number is not the one wanted; empty when it cannot be told.
    using Identify = std::function<QString(const Module&)>;

    static constexpr int PollMs = 100;
    static constexpr int Forever = -1;

    static QList<Module> modules();
    // Whether a module is on the bus at `path` now.
    static bool present(const QByteArray& path);
    // The module wanted, or the only one when neither path nor serial is given. With
    // waitSeconds above 0 (or Forever), waits while it is not there; more than one without a
    // choice is an error at once, as waiting would not make it go away.
    static Choice choose(const Wanted& wanted, std::optional<int> waitSeconds,
        const Interrupted& interrupted = {}, const Identify& identify = {});
    // What tells one plug-in of a module from another, though its path and serial number be the
    // same again.
    static QString plugIn(const Module& module);
    // `text` as the error a script meets when no module is plugged in.
    static Choice none(const QString& text);
    // A stop (Ctrl+C, SIGTERM) while the command waited for a module that never came.
    static QString waitStoppedText();

private:
    // Serial numbers told by the modules themselves, by path and plug-in: each is asked once.
    using Told = QHash<QString, QString>;
    static Choice pick(
        const QList<Module>& present, const Wanted& wanted, const Identify& identify, Told& told);
};
