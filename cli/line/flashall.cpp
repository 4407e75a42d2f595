/*
 * Runs flash --all. The file and preset are checked once, the modules present (settled by --wait)
 * are listed in one confirmation, and each module then runs LineJob::run on its own QThread. Every
 * thread writes only its own slot of a presized results vector. After all threads have been waited
 * for, the results are folded into one document, one text line per module plus a summary, and the
 * worst exit code is returned.
 */
#include "flashall.h"

#include "confirmation.h"
#include "interruptwatch.h"
#include "linearrivals.h"
#include "linefailures.h"
#include "linejob.h"
#include "lineresults.h"
#include "modulebus.h"
#include "multiprogress.h"
#include "sleepinhibitor.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

namespace {

// One module's row of the display, reported from the module's own thread.
class RowReport : public LineJob::Report {
public:
    // display is null when progress is not shown; every call checks it before use.
    RowReport(MultiProgress* display, int row)
        : display(display)
        , row(row)
    {
    }
    void identified(const QString& serial) override
    {
        if (display)
            display->setLabel(row, serial);
    }
    void progress(int percent) override
    {
        if (display)
            display->update(row, percent);
    }

private:
    MultiProgress* display;
    int row;
};

} // namespace

FlashAll::FlashAll(const CliRequest& request, const CliOutput& output)
    : request(request)
    , output(output)
{
}

QList<ModuleBus::Module> FlashAll::present() const
{
    // Without --wait, or with 0, this is the bus as it is at this moment.
    return LineArrivals::gather(request.waitSeconds);
}

ExitCode FlashAll::run()
{
    std::optional<Preset> preset;
    CheckedFirmware firmware;
    if (const auto refused = LineJob::prepare(request, firmware, preset))
        return *refused;
    const QList<ModuleBus::Module> modules = present();
    // An empty list after a stop during the wait is reported as Interrupted, not as a missing
    // module.
    if (modules.isEmpty()) {
        return InterruptWatch::interrupted()
            ? CliOutput::fail(
                ExitCode::Interrupted, QStringLiteral("interrupted"), ModuleBus::waitStoppedText())
            : CliOutput::fail(ExitCode::NoModule, QStringLiteral("no-module"),
                QCoreApplication::translate("FlashAll", "Модуль не подключен."));
    }
    QStringList names;
    // One name per module, in bus order, so the index of a name is its display row: the USB
    // serial, or the device path when that serial is empty.
    for (const ModuleBus::Module& module : modules)
        names << (module.usbSerial.isEmpty() ? QString::fromLocal8Bit(module.path)
                                             : module.usbSerial);
    const QString version = firmware.facts().version.text();
    const QString question = QCoreApplication::translate(
        "FlashAll", "Записать прошивку %1 (версия %2) во все модули на шине (%3): %4?")
                                 .arg(QFileInfo(request.file).fileName(), version)
                                 .arg(modules.size())
                                 .arg(names.join(QStringLiteral(", ")));
    if (const auto refused = LineJob::confirm(request, firmware, question))
        return *refused;

    // Every module's write asks logind not to sleep: the system bus is connected here, once,
    // before the modules' threads all reach for it at the same moment.
    {
        const SleepInhibitor connected;
    }
    std::unique_ptr<MultiProgress> display;
    if (CliOutput::showsProgress())
        display = std::make_unique<MultiProgress>(names, Terminal::isTerminal(stderr));
    const LineJob job(request, firmware, preset);
    LineFailures failures;
    // Sized before any thread starts and never resized, so each thread's pointer to its own
    // element stays valid.
    std::vector<LineJob::Result> results(size_t(modules.size()));
    std::vector<std::unique_ptr<QThread>> threads;
    for (int row = 0; row < modules.size(); ++row) {
        const ModuleBus::Module module = modules[row];
        MultiProgress* shown = display.get();
        LineJob::Result* result = &results[size_t(row)];
        // job and failures are captured by reference; they outlive the threads because every
        // thread is waited for before run() returns. module is captured by value.
        threads.emplace_back(QThread::create([&job, &failures, module, shown, row, result] {
            RowReport report(shown, row);
            *result = job.run(module, report);
            failures.tell(*result);
            // Status precedence: written and configured; flashed but the preset failed; stopped by
            // a signal; any other failure.
            if (shown)
                shown->setStatus(row,
                    result->ok() ? QCoreApplication::translate("FlashAll", "записан")
                        : result->flashed
                        ? QCoreApplication::translate("FlashAll", "прошит, шаблон не применён")
                        : result->code == ExitCode::Interrupted
                        ? QCoreApplication::translate("FlashAll", "остановлен")
                        : QCoreApplication::translate("FlashAll", "ошибка"));
        }));
    }
    // All threads are created first, then started, then each is waited for; results is read only
    // after the last wait returns.
    for (const auto& thread : threads)
        thread->start();
    for (const auto& thread : threads)
        thread->wait();
    // The progress display is torn down before the results are printed, so the two do not
    // interleave.
    display.reset();

    QList<QString> written;
    QList<LineJob::Result> failed;
    QJsonArray documents;
    QStringList lines;
    // Results are read in bus order, not in the order the modules finished.
    for (const LineJob::Result& result : results) {
        documents.append(result.json());
        lines << result.text();
        if (result.ok())
            written << result.serial;
        else
            failed << result;
    }
    const LineResults summary(written, failed);
    // Anything but Done also records "some-failed" with the summary's failure text, and adds the
    // matching error object to the JSON document.
    const ExitCode code = summary.worst();
    if (code != ExitCode::Done)
        CliOutput::remember(code, QStringLiteral("some-failed"), summary.failureText());
    QJsonObject document = summary.json();
    document.insert("modules", documents);
    if (code != ExitCode::Done)
        document.insert("error", CliOutput::errorDocument(code, int(code)).value("error"));
    // Text output: one tab-separated line per module, then the summary.
    output.result(document, lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + summary.text());
    return code;
}
