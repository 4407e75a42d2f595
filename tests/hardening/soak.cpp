// The soak run behind scripts/soak: a real session controller in its own thread, driven through
// the stand-in bridge, against one simulated module that is plugged in, identified, read and
// pulled out again, cycle after cycle. The process's resident memory and thread count are
// sampled at fixed intervals; they must stay flat once the first cycles have warmed up.
//
//   tarsvind-soak [cycles=1000] [sample every=50]
#include "bridgestandin.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int WarmUpSamples = 2;
constexpr int ComparedSamples = 3; // the last ones, against the first after warm-up
constexpr qint64 RssMarginKb = 1024;

struct Sample {
    int cycle = 0;
    qint64 rssKb = 0;
    int threads = 0;
};

// VmRSS (kB) and Threads from /proc/self/status.
Sample takeSample(int cycle)
{
    Sample sample;
    sample.cycle = cycle;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return sample;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "VmRSS:")
            sample.rssKb = fields[1].toLongLong();
        else if (fields[0] == "Threads:")
            sample.threads = fields[1].toInt();
    }
    return sample;
}

// One cycle: the module arrives and is identified, its settings and car database are read, and
// it is pulled out. False when a step does not end as it should.
bool runCycle(BridgeStandIn& bridge, const std::shared_ptr<SimModule>& module)
{
    // Neither the stand-in's log nor the module's traffic log may grow with the run.
    bridge.events.clear();
    module->clearLog();
    SimBus::instance().plug(module);
    if (!bridge.waitFor(QStringLiteral("writeQml serialText text TCT-2026-000000012345"))
        || !bridge.waitIdle())
        return false;
    bridge.click(4);
    if (!bridge.waitFor(QStringLiteral("settings")) || !bridge.waitIdle())
        return false;
    if (bridge.carModel.rowCount() == 0 || bridge.carModel.getChecked() < 0)
        return false;
    SimBus::instance().unplug(module);
    return bridge.waitFor(QStringLiteral("disconnect"));
}

std::shared_ptr<SimModule> sampleModule()
{
    auto module = std::make_shared<SimModule>();
    const QList<QByteArray> database = ScenarioBuilder::sampleCarDatabase(6);
    ScenarioBuilder::installCarDatabase(*module, database);
    // The first car of the database is the configured one.
    const quint16 firstCar = quint16(database.first().left(4).toUShort());
    module->setSettingsPage(ScenarioBuilder::settingsPage(firstCar, { true, false, true }));
    return module;
}

bool flat(const QList<Sample>& samples)
{
    if (samples.size() < WarmUpSamples + ComparedSamples)
        return false;
    const Sample& first = samples[WarmUpSamples - 1];
    bool steady = true;
    for (int i = int(samples.size()) - ComparedSamples; i < samples.size(); ++i) {
        steady = steady && samples[i].rssKb <= first.rssKb + RssMarginKb
            && samples[i].threads == first.threads;
    }
    return steady;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int every = argc > 2 ? std::atoi(argv[2]) : 50;
    if (cycles <= 0 || every <= 0) {
        std::fprintf(stderr, "usage: tarsvind-soak [cycles] [sample every]\n");
        return 2;
    }

    SimBus::instance().unplugAll();
    const std::shared_ptr<SimModule> module = sampleModule();
    auto bridge = std::make_unique<BridgeStandIn>();
    QList<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    std::printf("%8s %10s %8s\n", "cycle", "RSS kB", "threads");
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (!runCycle(*bridge, module)) {
            std::fprintf(stderr, "cycle %d did not complete; last events:\n", cycle);
            for (const QString& event : std::as_const(bridge->events))
                std::fprintf(stderr, "  %s\n", qPrintable(event));
            return 2;
        }
        if (cycle % every == 0) {
            samples << takeSample(cycle);
            std::printf("%8d %10lld %8d\n", cycle, samples.last().rssKb, samples.last().threads);
            std::fflush(stdout);
        }
    }
    const int handles = SimBus::instance().openHandles();
    bridge.reset();

    const bool steady = flat(samples) && handles == 0;
    if (samples.size() >= WarmUpSamples) {
        const Sample& first = samples[WarmUpSamples - 1];
        std::printf("after warm-up (cycle %d): %lld kB, %d threads; last: %lld kB (%+lld kB), %d "
                    "threads; open handles between cycles: %d\n",
            first.cycle, first.rssKb, first.threads, samples.last().rssKb,
            samples.last().rssKb - first.rssKb, samples.last().threads, handles);
    }
    std::printf("%d cycles in %lld s\n", cycles, clock.elapsed() / 1000);
    std::printf("verdict: %s (the last %d samples within %lld kB and the same thread count as "
                "the first after warm-up)\n",
        steady ? "flat" : "NOT flat", ComparedSamples, RssMarginKb);
    return steady ? 0 : 1;
}
