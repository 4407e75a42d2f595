#pragma once

#include "exitcode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The modules on the USB bus, as hidapi enumerates them, and the choice of the one a command
// works with.
class ModuleBus {
public:
    struct Module {
        QByteArray path;
        QString usbSerial;
    };
    struct Choice {
        std::optional<Module> module;
        ExitCode code = ExitCode::Done;
        QString error; // for stderr when no module was chosen
    };
    // Asked between two looks at the bus; true ends the wait.
    using Interrupted = std::function<bool()>;

    static QList<Module> modules();
    // The module at `path`, or the only one when `path` is empty. With waitSeconds set, waits
    // while there is none (0: as long as it takes); more than one without a path is an error at
    // once, as waiting would not make it go away.
    static Choice choose(
        const QString& path, std::optional<int> waitSeconds, const Interrupted& interrupted = {});

    static constexpr int PollMs = 100;

private:
    static Choice pick(const QList<Module>& present, const QString& path);
};
