#include "flasheach.h"

#include "confirmation.h"
#include "interruptwatch.h"
#include "linefailures.h"
#include "lineresults.h"
#include "modulebus.h"
#include "modulecommands.h"
#include "moduleidentity.h"
#include "presetcommands.h"
#include "progressbar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <memory>
#include <optional>

namespace {

// One module at a time: its progress as the single bar of the command line.
class EachReport : public LineJob::Report {
public:
    void identified(const QString& serial) override
    {
        bar = ProgressBar::onStderr(
            QCoreApplication::translate("FlashEach", "Запись прошивки %1").arg(serial));
    }
    void progress(int percent) override
    {
        if (bar)
            bar->update(percent);
    }
    void note(const QString& text) override
    {
        if (bar)
            bar->finish();
        CliOutput::note(text);
    }
    void done() { bar.reset(); }

private:
    std::unique_ptr<ProgressBar> bar;
};

} // namespace

FlashEach::FlashEach(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

ExitCode FlashEach::run()
{
    // A file refused for its own sake is refused for every module: said before the first one.
    std::optional<Preset> preset;
    CheckedFirmware firmware;
    if (const auto refused = LineJob::prepare(request, firmware, preset))
        return *refused;
    const QString question = QCoreApplication::translate(
        "FlashEach", "Записывать прошивку %1 в каждый подключаемый модуль?")
                                 .arg(QFileInfo(request.file).fileName());
    if (const auto refused = LineJob::confirm(request, firmware, question))
        return *refused;
    CliOutput::note(QCoreApplication::translate(
        "FlashEach", "Подключайте модули по одному; закончить: Ctrl+C."));

    const LineJob job(request, firmware, preset);
    const auto notWrittenYet = [this](const QString& serial) { return !written.contains(serial); };
    const QString waiting = QCoreApplication::translate("FlashEach", "Ожидание следующего модуля…");
    CliOutput::note(waiting);
    std::optional<std::string> handled;
    bool crowdTold = false;
    while (!InterruptWatch::interrupted()) {
        const ModuleBus::Choice choice = ModuleBus::choose({}, std::nullopt);
        const std::optional<std::string> identity = ModuleIdentity::current();
        // A module taken out and plugged in again is a new arrival even where the bus describes
        // it as before (the same socket, the same node number): once the bus was seen empty,
        // the module that comes is taken, and one whose write failed is tried again.
        if (!identity && ModuleBus::modules().isEmpty())
            handled.reset();
        if (!choice.module || !identity || identity == handled) {
            if (!choice.module && !crowdTold && !ModuleBus::modules().isEmpty()) {
                CliOutput::note(choice.error);
                crowdTold = true;
            }
            QThread::msleep(ModuleBus::PollMs);
            continue;
        }
        crowdTold = false;
        handled = identity;
        EachReport report;
        const LineJob::Result result = job.run(*choice.module, report, notWrittenYet);
        report.done();
        if (result.kind == QLatin1String(LineJob::AlreadyWritten)) {
            CliOutput::note(result.error);
            continue;
        }
        if (result.code == ExitCode::Interrupted)
            break; // stopped before its write: nothing to report of it
        const int attempt = ++attempts[result.name()];
        take(result);
        failures.tell(result);
        QJsonObject line = result.json();
        line.insert("attempt", attempt);
        // A module tried again says so on its line: the operator sees the earlier failure mended.
        const QString again = attempt > 1 ? QLatin1Char('\t')
                + QCoreApplication::translate("FlashEach", "попытка %1").arg(attempt)
                                          : QString();
        output.line(output.json()
                ? QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact))
                : result.text() + again);
        CliOutput::note(waiting);
    }
    return summary();
}

void FlashEach::take(const LineJob::Result& result)
{
    for (int k = 0; k < failed.size(); ++k) {
        if (failed[k].name() == result.name())
            failed.removeAt(k--);
    }
    if (result.ok())
        written << result.serial;
    else
        failed << result;
}

// Ctrl+C ends the bench: what was written and what was not, with why. A module that failed and
// was written later counts as written.
ExitCode FlashEach::summary()
{
    const LineResults results(written, failed);
    const ExitCode code = results.worst();
    if (code != ExitCode::Done)
        CliOutput::remember(code, QStringLiteral("some-failed"), results.failureText());
    QJsonObject document = results.json();
    if (code != ExitCode::Done)
        document.insert("error", CliOutput::errorDocument(code, int(code)).value("error"));
    output.line(output.json()
            ? QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact))
            : results.text());
    return code;
}
