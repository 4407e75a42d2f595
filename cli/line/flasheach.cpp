#include "flasheach.h"

#include "confirmation.h"
#include "interruptwatch.h"
#include "linefailures.h"
#include "lineresults.h"
#include "modulebus.h"
#include "progressbar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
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
    // Known before any module comes: the erase takes every module's car database, and a file
    // without one gives none back, so no module could take the preset's car.
    if (preset && !firmware.facts().carDatabase())
        return CliOutput::fail(ExitCode::Usage, QStringLiteral("car-not-found"),
            QCoreApplication::translate("FlashEach",
                "В файле прошивки %1 нет базы автомобилей: запись сотрёт базу каждого модуля, и "
                "автомобиля %2 из шаблона «%3» в модулях не будет. Ни один модуль не прошит.")
                .arg(QFileInfo(request.file).fileName(), preset->carText(), preset->name));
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
    QSet<QString> taken; // the plug-ins taken in this run: a module once each time it comes
    bool idle = true;
    bool crowdTold = false;
    while (!InterruptWatch::interrupted()) {
        const QList<ModuleBus::Module> present = ModuleBus::modules();
        std::optional<ModuleBus::Module> next;
        QString nextPlugIn;
        QSet<QString> onBus;
        for (const ModuleBus::Module& module : present) {
            const QString plugIn = sameAsTaken(ModuleBus::plugIn(module), taken);
            onBus.insert(plugIn);
            if (!next && !taken.contains(plugIn)) {
                next = module;
                nextPlugIn = plugIn;
            }
        }
        // A module taken out and plugged in again is a new arrival even where the bus describes
        // it as before (the same socket, the same node number): what left the bus is forgotten,
        // and one whose write failed is tried again when it comes back.
        taken.intersect(onBus);
        // More than one in the socket's place (a hub on the bench): each is written in its turn,
        // and the operator is told so rather than left waiting for a module already there.
        if (present.size() > 1 && next && !crowdTold)
            CliOutput::note(QCoreApplication::translate("FlashEach",
                "На шине несколько модулей (%1): они будут записаны по очереди, один за другим.")
                                .arg(present.size()));
        crowdTold = present.size() > 1;
        if (!next) {
            if (!idle)
                CliOutput::note(waiting);
            idle = true;
            QThread::msleep(ModuleBus::PollMs);
            continue;
        }
        idle = false;
        taken.insert(nextPlugIn);
        EachReport report;
        const LineJob::Result result = job.run(*next, report, notWrittenYet);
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
        if (output.json())
            output.jsonLine(line);
        else
            output.line(result.text() + again);
    }
    return summary();
}

// A module being taken out may still be listed while its device node is already gone: its node
// then reads as nothing, and it is the plug-in taken at its place with its serial, not a new one
// to open (which would fail, and call a module written a moment ago a failure).
QString FlashEach::sameAsTaken(const QString& plugIn, const QSet<QString>& taken)
{
    if (!plugIn.endsWith(QLatin1Char('\n')))
        return plugIn;
    for (const QString& key : taken) {
        if (key.startsWith(plugIn))
            return key;
    }
    return plugIn;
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
    if (output.json())
        output.jsonLine(document);
    else
        output.line(results.text());
    return code;
}
