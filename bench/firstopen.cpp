// The programmer with one simulated module, answering at once, that opens one panel the screens
// make only when it is first shown and times that first opening (see FirstOpenProbe); run by
// bench/firstopen.py, one process per opening.
// usage: firstopen settings|table
#include "demobench.h"
#include "firstopenprobe.h"
#include "simbus.h"
#include "startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString panel = app.arguments().value(1);
    if (panel != QLatin1String("settings") && panel != QLatin1String("table")) {
        std::fprintf(stderr, "usage: firstopen settings|table\n");
        return 2;
    }
    FirstOpenProbe probe(panel == QLatin1String("table") ? FirstOpenProbe::Panel::Table
                                                         : FirstOpenProbe::Panel::Settings);
    return StartUp::run(app, [&probe] {
        SimBus::instance().plug(DemoBench::makeModule(QStringLiteral("BENCH-1")));
        QTimer::singleShot(0, &probe, &FirstOpenProbe::start);
    });
}
