#include "clioutput.h"
#include "commandline.h"
#include "commandrunner.h"
#include "interruptwatch.h"
#include "language.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>

#ifdef TARSVIND_CLI_SIM
#include "simscenario.h"
#endif

#include <hidapi.h>

namespace {

// The operations' own notes (no sleep inhibitor without a system bus, and the like) are for a
// developer; a script reading stderr gets the warnings and the messages meant for the user.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fputs(
        qFormatLogMessage(type, context, text).toLocal8Bit().append('\n').constData(), stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietMessages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarsvind-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARSVIND_VERSION));

    const QStringList arguments = QCoreApplication::arguments();
    // Before the first text is made, the parser's messages included.
    Language::install(app, Language::choose(arguments, QProcessEnvironment::systemEnvironment()));
    const CommandLine::Parsed parsed = CommandLine::parse(Language::withoutOption(arguments));
    if (!parsed.error.isEmpty()) {
        CliOutput::message(parsed.error);
        return int(ExitCode::Usage);
    }
    if (!parsed.request) {
        std::fputs(parsed.output.toUtf8().constData(), stdout);
        return int(ExitCode::Done);
    }

#ifdef TARSVIND_CLI_SIM
    QString error;
    if (!SimScenario::instance().install(qEnvironmentVariable("TARSVIND_CLI_SIM"),
            qEnvironmentVariable("TARSVIND_CLI_SIM_STATE"), &error)) {
        CliOutput::message(error);
        return int(ExitCode::Usage);
    }
#endif
    InterruptWatch::install();
    if (hid_init() != 0) {
        CliOutput::message(QCoreApplication::translate("CliMain", "Не удалось открыть USB HID."));
        return int(ExitCode::NoModule);
    }
    const CliOutput output(parsed.request->json);
    const ExitCode code = CommandRunner(*parsed.request, output).run();
    hid_exit();
#ifdef TARSVIND_CLI_SIM
    SimScenario::instance().saveState();
    SimScenario::instance().writeFrames(qEnvironmentVariable("TARSVIND_CLI_SIM_FRAMES"));
#endif
    if (code == ExitCode::Interrupted)
        return InterruptWatch::exitStatus() != 0 ? InterruptWatch::exitStatus() : int(code);
    return int(code);
}
