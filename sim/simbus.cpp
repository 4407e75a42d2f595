/*
 * Keeps one process-wide list of simulated modules, each with a slot number and a node number. It
 * also keeps counters of enumerations, open handles and exit calls that the note calls raise. One
 * mutex guards all of it. present() and freeSlot() take no lock and are reached only with it held.
 * nodeIdentity locks separately for each step, since a std::mutex cannot be locked twice by one
 * thread.
 */
#include "simbus.h"

#include "simmodule.h"

SimBus& SimBus::instance()
{
    // A function-local static, built once on first use, with thread-safe initialisation.
    static SimBus bus;
    return bus;
}

std::shared_ptr<SimModule> SimBus::plugNew()
{
    auto module = std::make_shared<SimModule>();
    plug(module);
    return module;
}

void SimBus::plug(const std::shared_ptr<SimModule>& module)
{
    std::lock_guard<std::mutex> guard(mutex);
    if (!modules.contains(module))
        modules.append(module);
    // Slot and node are given only when the module is not yet plugged, so plugging twice keeps
    // them. A replugged module gets the lowest free slot and a new node.
    if (!module->isPlugged()) {
        busSlots[module.get()] = freeSlot();
        // plugIns only grows, so each plug-in gets a node number not used before.
        busNodes[module.get()] = ++plugIns;
    }
    module->setPlugged(true);
}

// A module that unplugged itself (a fault) has left its slot free.
int SimBus::freeSlot() const
{
    QList<int> taken;
    for (const auto& module : present())
        taken.append(busSlots.value(module.get()));
    // Picks the lowest slot from 1 that no present module holds. With slots 1 and 3 taken, it
    // gives 2.
    int slot = 1;
    while (taken.contains(slot))
        ++slot;
    return slot;
}

QByteArray SimBus::pathOf(const SimModule& module) const
{
    if (!module.devicePath.isEmpty())
        return module.devicePath;
    std::lock_guard<std::mutex> guard(mutex);
    // A module without its own device path is named by its slot, for example "sim:2".
    return "sim:" + QByteArray::number(busSlots.value(&module));
}

std::string SimBus::nodeIdentity(const char* path) const
{
    for (const auto& module : plugged()) {
        if (pathOf(*module) != path)
            continue;
        std::lock_guard<std::mutex> guard(mutex);
        return "sim-node " + std::to_string(busNodes.value(module.get()));
    }
    return std::string();
}

void SimBus::unplug(const std::shared_ptr<SimModule>& module)
{
    std::lock_guard<std::mutex> guard(mutex);
    // The slot and node maps keep the module's entries; the next plug gives it fresh ones.
    modules.removeAll(module);
    module->setPlugged(false);
}

void SimBus::unplugAll()
{
    std::lock_guard<std::mutex> guard(mutex);
    for (const auto& module : modules)
        module->setPlugged(false);
    modules.clear();
}

QList<std::shared_ptr<SimModule>> SimBus::plugged() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return present();
}

QList<std::shared_ptr<SimModule>> SimBus::present() const
{
    QList<std::shared_ptr<SimModule>> present;
    // A module that unplugged itself (a fault) is gone from the bus too.
    for (const auto& module : modules) {
        if (module->isPlugged())
            present.append(module);
    }
    return present;
}

int SimBus::enumerations() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return enumerationCount;
}

int SimBus::openHandles() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return handleCount;
}

int SimBus::exitCalls() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return exitCount;
}

void SimBus::noteEnumeration()
{
    std::lock_guard<std::mutex> guard(mutex);
    ++enumerationCount;
}

void SimBus::noteOpen(int delta)
{
    std::lock_guard<std::mutex> guard(mutex);
    // A negative delta counts handles closed.
    handleCount += delta;
}

void SimBus::noteExit()
{
    std::lock_guard<std::mutex> guard(mutex);
    ++exitCount;
}
