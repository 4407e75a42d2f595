#include "clioutput.h"

#include "filename.h"
#include "interruptwatch.h"
#include "jsonstrings.h"
#include "plaintext.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <mutex>

namespace {

std::recursive_mutex outputMutex;
bool beQuiet = false;
bool progressLines = false;
bool jsonWritten = false;
std::optional<CliOutput::Failure> kept;
CliOutput::Display* display = nullptr;

void write(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Whatever a result or message holds of a file's or a module's text, no control character of it
// reaches the terminal.
QByteArray withNewline(const QString& text)
{
    QByteArray bytes = PlainText::lines(text).toUtf8();
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

// JSON has no way to carry a name's bytes that are no text: they are shown as the text says
// them (\xNN), never as lone surrogates a reader may refuse.
QJsonValue shownNames(const QJsonValue& value)
{
    return JsonStrings::mapped(value, FileName::shown, JsonStrings::Keys::AsTheyAre);
}

} // namespace

CliOutput::CliOutput(bool json)
    : asJson(json)
{
}

void CliOutput::lock() { outputMutex.lock(); }

void CliOutput::unlock() { outputMutex.unlock(); }

void CliOutput::result(const QJsonObject& document, const QString& text) const
{
    const std::lock_guard<std::recursive_mutex> guard(outputMutex);
    // A stop that came while the command worked let it finish what was under way: the result is
    // told as it is, and that the command was stopped is told with it, in the document too.
    const bool stopped = InterruptWatch::interrupted();
    if (asJson) {
        QJsonObject told = document;
        if (stopped) {
            told.insert("interrupted", true);
            if (!told.contains("error"))
                told.insert("error",
                    QJsonObject { { "exit", InterruptWatch::exitStatus() },
                        { "kind", QStringLiteral("interrupted") },
                        { "message", InterruptWatch::finishedText() } });
        }
        write(stdout, QJsonDocument(shownNames(told).toObject()).toJson(QJsonDocument::Indented));
        jsonWritten = true;
    } else if (!text.isEmpty()) {
        write(stdout, withNewline(text));
    }
    if (stopped)
        writeError(withNewline(InterruptWatch::finishedText()));
}

void CliOutput::line(const QString& text) const
{
    const std::lock_guard<std::recursive_mutex> guard(outputMutex);
    write(stdout, withNewline(text));
}

void CliOutput::jsonLine(const QJsonObject& document) const
{
    line(QString::fromUtf8(
        QJsonDocument(shownNames(document).toObject()).toJson(QJsonDocument::Compact)));
}

void CliOutput::configure(bool quiet, bool progress)
{
    const std::lock_guard<std::recursive_mutex> guard(outputMutex);
    beQuiet = quiet;
    progressLines = progress;
}

bool CliOutput::quiet() { return beQuiet; }

bool CliOutput::showsProgress()
{
    return !beQuiet && (progressLines || Terminal::isTerminal(stderr));
}

void CliOutput::note(const QString& text)
{
    if (!beQuiet)
        writeError(withNewline(text));
}

ExitCode CliOutput::fail(ExitCode code, const QString& kind, const QString& text)
{
    {
        const std::lock_guard<std::recursive_mutex> guard(outputMutex);
        if (!kept)
            kept = Failure { code, kind, text };
    }
    if (!text.isEmpty())
        writeError(withNewline(text));
    return code;
}

void CliOutput::remember(ExitCode code, const QString& kind, const QString& message)
{
    const std::lock_guard<std::recursive_mutex> guard(outputMutex);
    if (!kept)
        kept = Failure { code, kind, message };
}

std::optional<CliOutput::Failure> CliOutput::failure()
{
    const std::lock_guard<std::recursive_mutex> guard(outputMutex);
    return kept;
}

bool CliOutput::documentWritten()
{
    const std::lock_guard<std::recursive_mutex> guard(outputMutex);
    return jsonWritten;
}

QString CliOutput::kindOf(ExitCode code)
{
    switch (code) {
    case ExitCode::Done:
        return QString();
    case ExitCode::Usage:
        return QStringLiteral("usage");
    case ExitCode::NoModule:
        return QStringLiteral("no-module");
    case ExitCode::FileRefused:
        return QStringLiteral("file-refused");
    case ExitCode::ModuleFailed:
        return QStringLiteral("module-failed");
    case ExitCode::VerifyMismatch:
        return QStringLiteral("verify-mismatch");
    case ExitCode::NotConfigured:
        return QStringLiteral("not-configured");
    case ExitCode::RecordUnavailable:
        return QStringLiteral("record-unavailable");
    case ExitCode::Interrupted:
        return QStringLiteral("interrupted");
    }
    return QStringLiteral("failed");
}

QJsonObject CliOutput::errorDocument(ExitCode code, int status)
{
    const std::optional<Failure> failed = failure();
    // A failure kept under another status (a module that failed, then a stop) still names the
    // status the command ends with.
    const bool same = failed && failed->code == code;
    QString message = same ? failed->message : QString();
    return QJsonObject { { "error",
        QJsonObject { { "exit", status }, { "kind", same ? failed->kind : kindOf(code) },
            { "message", FileName::shown(message.trimmed()) } } } };
}

void CliOutput::writeError(const QByteArray& bytes)
{
    const std::lock_guard<std::recursive_mutex> guard(outputMutex);
    if (display)
        display->clear();
    write(stderr, bytes);
    if (display)
        display->redraw();
}

void CliOutput::setDisplay(Display* shown)
{
    const std::lock_guard<std::recursive_mutex> guard(outputMutex);
    display = shown;
}
