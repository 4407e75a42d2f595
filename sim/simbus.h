#pragma once

#include <QList>

#include <memory>
#include <mutex>

class SimModule;

// The simulated USB bus behind the hidapi stand-in: the modules plugged in right now.
class SimBus {
public:
    static SimBus& instance();

    std::shared_ptr<SimModule> plugNew(); // a fresh module with default contents, plugged in
    void plug(const std::shared_ptr<SimModule>& module);
    void unplug(const std::shared_ptr<SimModule>& module);
    void unplugAll();
    QList<std::shared_ptr<SimModule>> plugged() const;

    // How often the host enumerated the bus and how many handles are open, for tests.
    int enumerations() const;
    int openHandles() const;
    int exitCalls() const;
    void noteEnumeration();
    void noteOpen(int delta);
    void noteExit();

private:
    SimBus() = default;
    mutable std::mutex mutex;
    QList<std::shared_ptr<SimModule>> modules;
    int enumerationCount = 0;
    int handleCount = 0;
    int exitCount = 0;
};
