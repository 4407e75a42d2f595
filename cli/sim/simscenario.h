#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class SimModule;

// The simulated bus of the command line's test build, set up from $TARSVIND_CLI_SIM before the
// command runs: words separated by commas.
//   none | one | two     modules on the bus (one when unset)
//   modules=N            N modules on the bus
//   erased               the first module's outer flash and settings page are erased
//   erasedpage           the first module's settings page alone is erased
//   nousbserial          the modules' USB descriptors carry no serial number (the one in
//                        their information record is all there is to choose them by)
//   blank                the first module holds no firmware (its information record is zeros)
//   mismatch             the first module acknowledges settings writes and keeps its old page
//   fault=KIND@N         the first module's exchange N fails: noanswer, header, crc, write, unplug
//   mute                 the first module answers no version query once it has been erased
//                        for a firmware write: the write goes in, its version is never told
//   refuse               the first module refuses its settings area once it has been erased
//                        for a firmware write, as a firmware that keeps no settings does
//   runs=N               the first module runs firmware 1.02.N (1.02.0034 otherwise)
//   paced                the modules answer as slowly as a USB full-speed device
//   hold=FILE            every block of data written to a module waits until FILE is there:
//                        a test holds a write in the middle until it has done its part
//   late=MS              the modules are plugged in MS milliseconds after the start
//   each=N               N modules plugged in one after another: each leaves once the program
//                        has talked to it and let it go, and the next comes; after the last the
//                        program is interrupted, as an operator ends a bench with Ctrl+C
//   again                with each=N: the first module is plugged in once more after the last
//                        (its faults spent), as an operator retries a module that failed
//   badcode              the first module's car database has a car whose status function code
//                        is not hexadecimal
//   hand=N               N more modules, numbered after those plugged in, each plugged in when
//                        the file plug-K appears in the state folder (K its number): a test
//                        plugs a module in once it has seen what the program says
//   settle=MS            flash --all --wait starts once no new module came for MS milliseconds
// With $TARSVIND_CLI_SIM_STATE naming a folder, the modules' settings pages are read from it
// and written back when the command ends, so one command sees what the previous one saved;
// beside each page, module-N.erases holds how many times that command erased its outer flash.
// With $TARSVIND_CLI_SIM_FRAMES naming a file, the USB frames the first module's traffic took
// (one per report each way) are written to it at the end, for the start-to-exit benchmark.
// With $TARSVIND_CLI_SIM_FIRMWARE naming a file, a firmware file these modules take (version
// 1.03.4501, 256 blocks) is written there first, to try `flash` with.
// With $TARSVIND_CLI_SIM_MACHINE_ID set, the program takes it for this machine's id: several
// stations, each with its own data folder, played on one machine.
// With $TARSVIND_CLI_SIM_REPLACE as TARGET=SOURCE, the file TARGET is overwritten with SOURCE's
// bytes (removed when SOURCE is empty) at every request any module receives: a file replaced on
// disk at every step of a command, from the module's first request to the last block.
class SimScenario {
public:
    static SimScenario& instance();
    ~SimScenario();

    // False, with the reason, when the description cannot be understood.
    bool install(const QString& description, const QString& stateFolder, QString* error);
    void saveState() const;
    void writeFrames(const QString& path) const;
    static bool writeFirmware(const QString& path, QString* error);
    // See $TARSVIND_CLI_SIM_REPLACE; false, with the reason, when it cannot be understood.
    bool replaceAtEveryRequest(const QString& description, QString* error);

    static QByteArray serialOf(int number); // "TCT-2026-0000000000NN"
    // settle=MS, when given.
    std::optional<int> settleMs() const { return settle; }

    // Ends the plugging of late or sequenced modules before the program goes: left running, it
    // would wait for a command that has ended and touch the bus while the bus is destroyed.
    void stop();

private:
    std::shared_ptr<SimModule> makeModule(int number) const;
    void startSequence(int count, int delayMs, bool again);
    void plugByHand(int first);

    std::vector<std::shared_ptr<SimModule>> modules;
    QString stateFolder;
    std::thread plugger;
    std::atomic<bool> stopping { false };
    std::optional<int> settle;
    std::thread hand;
};
