// Writes a firmware file for the simulated module of BLOCKS blocks (1030 bytes each) to PATH,
// with its CRC-32 trailer, for the benchmarks that need a file of a given size.
#include "scenariobuilder.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = arguments.size() == 3;
    const int blocks = ok ? arguments[2].toInt(&ok) : 0;
    if (!ok || blocks <= 0) {
        std::fprintf(stderr, "usage: makefirmware PATH BLOCKS\n");
        return 2;
    }
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(blocks);
    section.revisionMinor = 3;
    section.revision = 4501;
    ScenarioBuilder::stampVersion(section);
    QFile file(arguments[1]);
    const QByteArray bytes = ScenarioBuilder::firmwareFile({ section });
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[1]), qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
