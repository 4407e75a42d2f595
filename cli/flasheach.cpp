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
        take(result);
        failures.tell(result);
        output.line(output.json()
                ? QString::fromUtf8(QJsonDocument(result.json()).toJson(QJsonDocument::Compact))
                : result.text());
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
