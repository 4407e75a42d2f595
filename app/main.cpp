#include "startup.h"

#ifndef TARSVIND_DEMO
#include "hidrawdirectory.h"
#include "modulecounter.h"
#endif

#include <QApplication>

#ifdef TARSVIND_DEMO
#include "demobench.h"
#include "democonsole.h"

#include <memory>
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
#ifdef TARSVIND_DEMO
    // The same programmer, with simulated modules on the bus and a console to play with them.
    std::unique_ptr<DemoBench> bench;
    std::unique_ptr<DemoConsole> console;
    return StartUp::run(app, [&] {
        bench = std::make_unique<DemoBench>();
        bench->prepare();
        console = std::make_unique<DemoConsole>(*bench);
    });
#else
    ModuleCounter::setBusSnapshot([] { return HidrawDirectory::snapshot(); });
    return StartUp::run(app);
#endif
}
