#include "cliprogram.h"

#include "argumentparser.h"
#include "clioutput.h"
#include "commandtable.h"
#include "filename.h"
#include "interruptwatch.h"
#include "language.h"
#include "recordworker.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>

#include <hidapi.h>

namespace {

// The car-database reader's warning for a function code that is not hexadecimal, as the
// programmer has always written it ("!!!…Status: 101"): told in words a user can act on.
std::optional<QString> readableDatabaseWarning(const QString& text)
{
    static const QRegularExpression warning(QStringLiteral("^!+(Status|Control): (\\d+)$"));
    const QRegularExpressionMatch match = warning.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString car = match.captured(2);
    return match.captured(1) == QLatin1String("Status")
        ? QCoreApplication::translate("CliProgram",
            "База автомобилей модуля: у автомобиля %1 код функции статуса не шестнадцатеричный; "
            "эта функция пропущена.")
              .arg(car)
        : QCoreApplication::translate("CliProgram",
            "База автомобилей модуля: у автомобиля %1 код функции управления не "
            "шестнадцатеричный; эта функция пропущена.")
              .arg(car);
}

// The operations' own notes (no sleep inhibitor without a system bus, and the like) are for a
// developer; a script reading stderr gets the warnings and the messages meant for the user,
// each said once, and none with --quiet.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (type == QtWarningMsg && CliOutput::quiet())
        return;
    static QMutex mutex;
    static QSet<QString> told;
    const std::optional<QString> readable = readableDatabaseWarning(text);
    const QString line = readable ? *readable : qFormatLogMessage(type, context, text);
    {
        const QMutexLocker locker(&mutex);
        if (told.contains(line))
            return;
        told.insert(line);
    }
    CliOutput::writeError(line.toLocal8Bit().append('\n'));
}

// Ends the run: with --json, a failure is one JSON object on stdout too, unless the command's
// own document already told it.
int finish(ExitCode code, bool json)
{
    const int status = code == ExitCode::Interrupted && InterruptWatch::exitStatus() != 0
        ? InterruptWatch::exitStatus()
        : int(code);
    if (json && code != ExitCode::Done && !CliOutput::documentWritten()) {
        const QByteArray document
            = QJsonDocument(CliOutput::errorDocument(code, status)).toJson(QJsonDocument::Indented);
        std::fwrite(document.constData(), 1, size_t(document.size()), stdout);
        std::fflush(stdout);
    }
    return status;
}

} // namespace

int CliProgram::run(int& argc, char* argv[], const Bus& bus)
{
    qInstallMessageHandler(quietMessages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarsvind-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARSVIND_VERSION));

    // Not QCoreApplication::arguments(): it puts U+FFFD in place of bytes that are not UTF-8,
    // and a file named with them would be another name.
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments << FileName::fromNative(QByteArray(argv[k]));
    // Before the first text is made, the parser's messages included.
    Language::install(app, Language::choose(arguments, QProcessEnvironment::systemEnvironment()));
    const ArgumentParser::Parsed parsed = ArgumentParser::parse(Language::withoutOption(arguments));
    if (const std::optional<QString> language = Language::unknownValue(arguments)) {
        CliOutput::fail(ExitCode::Usage, QStringLiteral("usage"),
            QCoreApplication::translate("CliProgram", "Язык --lang: ru или en, не «%1».")
                    .arg(*language)
                + QLatin1Char('\n')
                + QCoreApplication::translate("CliProgram", "Справка: tarsvind-cli --help"));
        return finish(ExitCode::Usage, parsed.json);
    }
    if (!parsed.error.isEmpty()) {
        CliOutput::fail(ExitCode::Usage, QStringLiteral("usage"), parsed.error);
        return finish(ExitCode::Usage, parsed.json);
    }
    if (!parsed.request) {
        std::fputs(parsed.output.toUtf8().constData(), stdout);
        return int(ExitCode::Done);
    }
    const CliRequest& request = *parsed.request;
    CliOutput::configure(request.quiet, request.progress);

    QString error;
    if (bus.setUp && !bus.setUp(&error)) {
        CliOutput::fail(ExitCode::Usage, QStringLiteral("usage"), error);
        return finish(ExitCode::Usage, request.json);
    }
    InterruptWatch::install();
    if (hid_init() != 0) {
        CliOutput::fail(ExitCode::NoModule, QStringLiteral("usb-unavailable"),
            QCoreApplication::translate("CliMain", "Не удалось открыть USB HID."));
        return finish(ExitCode::NoModule, request.json);
    }
    const CliOutput output(request.json);
    // Sends this machine's journal lines to the central record while the command runs, and the
    // command's own at its end, unless the command sends them itself.
    const CommandTable::Row* const row = CommandTable::find(request.command);
    std::unique_ptr<RecordWorker> record;
    if (row->recordSending == CommandTable::RecordSending::Background)
        record = RecordWorker::start(
            [](const QString& text) { qWarning("%s", qUtf8Printable(text)); });
    const ExitCode code = row->run(request, output);
    // The last lines get a short time; a signal ends even that at once. What is not sent by
    // then waits in the outbox for the next run.
    if (record)
        record->finish(RecordWorker::LastSendMs, [] { return InterruptWatch::interrupted(); });
    hid_exit();
    if (bus.tearDown)
        bus.tearDown();
    const int status = finish(code, request.json);
    // A thread still inside libpq (a server that stopped answering) is not waited for.
    BoundedWait::exitIfLeftRunning(status);
    return status;
}
