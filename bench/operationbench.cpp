// Times every worker operation against a simulated module paced like a USB full-speed device
// (one 64-byte report per 1 ms frame in each direction) and compares it with the least time the
// traffic it exchanged can take: one frame per report each way, plus the module's fixed pauses.
#include "crccalculator.h"
#include "loader.h"
#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "settingswriter.h"
#include "simbus.h"
#include "simmodule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Each erase the module counts adds this fixed pause to the frame bound.
constexpr double ErasePauseMs = 400.0;

// prepare fills a fresh module before it is paced and plugged; only run, which drives the open
// handle, is timed.
struct Operation {
    QString name;
    std::function<void(SimModule&)> prepare;
    std::function<void(Loader&, hid_device*)> run;
};

// Both values are in milliseconds: wallMs for run alone, boundMs for the least time its traffic
// can take.
struct Measure {
    double wallMs = 0;
    double boundMs = 0;
};

Measure measureOnce(const Operation& operation)
{
    // A new module for each measurement, so a page written or a sector erased by one run never
    // reaches the next.
    auto module = std::make_shared<SimModule>();
    operation.prepare(*module);
    module->setPaced(true);
    SimBus::instance().plug(module);
    hid_device* device = hid_open(Protocol::UsbVendorId, Protocol::UsbProductId, nullptr);
    if (!device)
        qFatal("the simulated module did not open");
    hid_set_nonblocking(device, 1);
    // Cleared after opening, so the report counts below cover run alone.
    module->clearLog();

    Loader loader;
    int failures = 0;
    // Any result with a non-zero error counts, and one failure aborts the benchmark instead of
    // timing a failed operation.
    QObject::connect(&loader, &Loader::s_getResult, [&failures](const Result& result) {
        if (result.error != 0)
            ++failures;
    });
    // Each CarData the loader emits is deleted here, since no other receiver takes it.
    QObject::connect(&loader, &Loader::s_getCarData, [](CarData* record) { delete record; });
    QElapsedTimer clock;
    clock.start();
    // run blocks, so the clock read straight after it covers the whole operation.
    operation.run(loader, device);
    Measure measure;
    measure.wallMs = double(clock.nsecsElapsed()) / 1e6;
    if (failures)
        qFatal("%s failed against the simulated module", qPrintable(operation.name));

    // One 1 ms frame per report each way. For example, 30 reports written, 30 answered and one
    // erase give 60 + 400 = 460 ms.
    const int frames = int(module->writtenReports().size()) + module->answerReportCount();
    measure.boundMs = frames + ErasePauseMs * module->eraseCount();
    // Closed and unplugged, so the next hid_open reaches only that run's fresh module.
    hid_close(device);
    SimBus::instance().unplugAll();
    return measure;
}

Measure median(QList<Measure> runs)
{
    // Sorted by wall time only, so the bound comes from the same run as the middle time. Five runs
    // take index 2; the single smoke run takes index 0.
    std::sort(runs.begin(), runs.end(),
        [](const Measure& a, const Measure& b) { return a.wallMs < b.wallMs; });
    return runs[runs.size() / 2];
}

QList<Operation> operations(const QString& firmwareFile, int records)
{
    // The database and page are built once and captured by copy, so every run of an operation gets
    // the same data.
    const QList<QByteArray> database = ScenarioBuilder::sampleCarDatabase(records);
    const QByteArray page = ScenarioBuilder::settingsPage(101, { true, false, true, true });
    return {
        { QStringLiteral("information query, database in sector 0"),
            [database](SimModule& m) {
                ScenarioBuilder::installCarDatabase(m, database);
                m.setSettingsPage(ScenarioBuilder::settingsPage(101, {}));
            },
            [](Loader& l, hid_device* d) { l.getInfo(d); } },
        { QStringLiteral("information query, erased flash"), [](SimModule&) {},
            [](Loader& l, hid_device* d) { l.getInfo(d); } },
        { QStringLiteral("settings + car database read"),
            [database, page](SimModule& m) {
                ScenarioBuilder::installCarDatabase(m, database);
                m.setSettingsPage(page);
            },
            [](Loader& l, hid_device* d) { l.loadSettings(d, 7); } },
        { QStringLiteral("settings write"), [](SimModule&) {},
            [page](Loader&, hid_device* d) {
                // The write alone, as it was before every save was read back.
                CRCCalculator crc;
                // Built by hand around its own transport, so only the settings write is timed,
                // outside the Loader.
                HidTransport transport(&crc);
                SettingsWriter writer(transport);
                const auto* block = reinterpret_cast<const quint8*>(page.constData());
                if (writer.write(d, block).error != 0)
                    qFatal("the settings write failed against the simulated module");
            } },
        { QStringLiteral("settings write, verified"), [](SimModule&) {},
            [page](Loader& l, hid_device* d) {
                // Copied because saveSettings takes a non-const pointer; the captured page stays
                // unchanged for later runs.
                QByteArray block = page;
                l.saveSettings(d, reinterpret_cast<quint8*>(block.data()));
            } },
        { QStringLiteral("firmware write"), [](SimModule&) {},
            [firmwareFile](Loader& l, hid_device* d) { l.saveFirmware(d, firmwareFile); } },
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    registerResultMetaType();
    registerCarDataMetaType();
    // --smoke cuts to 1 run, 16 firmware blocks and 4 records, to check the whole path quickly
    // rather than give stable numbers.
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    const int runs = smoke ? 1 : 5;
    const int firmwareBlocks = smoke ? 16 : 256;
    const int records = smoke ? 4 : 36;

    // The firmware file lives in a temporary folder that is removed when dir leaves scope at the
    // end of main.
    QTemporaryDir dir;
    const QString firmwareFile = dir.filePath(QStringLiteral("bench.bin"));
    QFile file(firmwareFile);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(
               ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(firmwareBlocks) }))
            < 0)
        qFatal("cannot write the firmware file");
    file.close();

    QTextStream out(stdout);
    // A negative width left-aligns the name in 42 columns; the numbers are right-aligned.
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("operation"), -42)
               .arg(QStringLiteral("wall ms"), 10)
               .arg(QStringLiteral("bound ms"), 10)
               .arg(QStringLiteral("ratio"), 7);
    double worst = 0;
    for (const Operation& operation : operations(firmwareFile, records)) {
        QList<Measure> measures;
        for (int i = 0; i < runs; ++i)
            measures << measureOnce(operation);
        const Measure m = median(measures);
        // A ratio of 1.0 means the traffic bound exactly; for example, 506 ms against 460 ms gives
        // 1.100.
        const double ratio = m.wallMs / m.boundMs;
        worst = std::max(worst, ratio);
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(operation.name, -42)
                   .arg(m.wallMs, 10, 'f', 1)
                   .arg(m.boundMs, 10, 'f', 1)
                   .arg(ratio, 7, 'f', 3);
        out.flush();
    }
    // The largest ratio over all operations.
    out << QStringLiteral("worst ratio to frame bound: %1\n").arg(worst, 0, 'f', 3);
    return 0;
}
