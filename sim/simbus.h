#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>
#include <mutex>
#include <string>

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

    // The path hid_enumerate reports: the module's own when it has one, otherwise "sim:N" with
    // the lowest N free when it was plugged in, as the kernel reuses the lowest free hidraw
    // number.
    QByteArray pathOf(const SimModule& module) const;
    // Who is behind a path right now: changes with every plug-in, whatever the path.
    std::string nodeIdentity(const char* path) const;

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
    QList<std::shared_ptr<SimModule>> present() const;
    int freeSlot() const;

    QList<std::shared_ptr<SimModule>> modules;
    QHash<const SimModule*, int> busSlots;
    QHash<const SimModule*, quint64> busNodes;
    quint64 plugIns = 0;
    int enumerationCount = 0;
    int handleCount = 0;
    int exitCount = 0;
};
