#include "cliprogram.h"
#include "linearrivals.h"
#include "machineid.h"
#include "simscenario.h"

// The command line on the hidapi stand-in: simulated modules set up from the environment
// ($TARSVIND_CLI_SIM, see SimScenario), what the tests run as a process, and a way to try the
// commands without a module.
int main(int argc, char* argv[])
{
    // Several stations on one machine, each with its own data folder: the record tells them
    // apart by their machine ids.
    const QString machine = qEnvironmentVariable("TARSVIND_CLI_SIM_MACHINE_ID");
    if (!machine.isEmpty())
        MachineId::setId(machine);
    SimScenario& scenario = SimScenario::instance();
    CliProgram::Bus bus;
    bus.setUp = [&scenario](QString* error) {
        const QString firmware = qEnvironmentVariable("TARSVIND_CLI_SIM_FIRMWARE");
        if (!firmware.isEmpty() && !SimScenario::writeFirmware(firmware, error))
            return false;
        if (!scenario.install(qEnvironmentVariable("TARSVIND_CLI_SIM"),
                qEnvironmentVariable("TARSVIND_CLI_SIM_STATE"), error))
            return false;
        if (const std::optional<int> settle = scenario.settleMs())
            LineArrivals::setSettleMs(*settle);
        return scenario.replaceAtEveryRequest(
            qEnvironmentVariable("TARSVIND_CLI_SIM_REPLACE"), error);
    };
    bus.tearDown = [&scenario] {
        scenario.stop();
        scenario.saveState();
        scenario.writeFrames(qEnvironmentVariable("TARSVIND_CLI_SIM_FRAMES"));
    };
    return CliProgram::run(argc, argv, bus);
}
