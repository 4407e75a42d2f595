#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class SimModule;

// The simulated bus of the command line's test build, set up from $TARSVIND_CLI_SIM before the
// command runs: words separated by commas.
//   none | one | two     modules on the bus (one when unset)
//   erased               the first module's outer flash and settings page are erased
//   blank                the first module holds no firmware (its information record is zeros)
//   mismatch             the first module acknowledges settings writes and keeps its old page
//   fault=KIND@N         the first module's exchange N fails: noanswer, header, crc, write, unplug
//   paced                the modules answer as slowly as a USB full-speed device
//   late=MS              the modules are plugged in MS milliseconds after the start
//   each=N               N modules plugged in one after another: each leaves once the program
//                        has talked to it and let it go, and the next comes; after the last the
//                        program is interrupted, as an operator ends a bench with Ctrl+C
// With $TARSVIND_CLI_SIM_STATE naming a folder, the modules' settings pages are read from it
// and written back when the command ends, so one command sees what the previous one saved.
// With $TARSVIND_CLI_SIM_FRAMES naming a file, the USB frames the first module's traffic took
// (one per report each way) are written to it at the end, for the start-to-exit benchmark.
class SimScenario {
public:
    static SimScenario& instance();

    // False, with the reason, when the description cannot be understood.
    bool install(const QString& description, const QString& stateFolder, QString* error);
    void saveState() const;
    void writeFrames(const QString& path) const;

    static QByteArray serialOf(int number); // "TCT-2026-0000000000NN"

private:
    std::shared_ptr<SimModule> makeModule(int number) const;
    void startSequence(int count, int delayMs);

    std::vector<std::shared_ptr<SimModule>> modules;
    QString stateFolder;
};
