#include "demobench.h"

#include "scenariobuilder.h"
#include "simbus.h"
#include "settingsblock.h"
#include "simmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int sampleRecords = 3;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qWarning("Demo: cannot write %s", qPrintable(path));
        return false;
    }
    return true;
}

// Cars the sample database has under one name more than once, as real databases do, with
// comments in both scripts.
SimCarGroup duplicatesGroup()
{
    SimCarGroup group;
    group.names = { QStringLiteral("Kia Rio 2015"), QStringLiteral("Kia Rio 2015"),
        QStringLiteral("Лада Веста 2019"), QStringLiteral("ЛАДА ВЕСТА 2019"),
        QStringLiteral("Škoda Octavia A7") };
    group.numbers = { 9001, 9002, 9003, 9004, 9005 };
    group.status = { { 2, QStringLiteral("передние двери") }, { 3, QString() },
        { 5, QStringLiteral("ignition via CAN") }, { 8, QString() } };
    group.control = { { 1, QStringLiteral("с брелока") }, { 5, QString() },
        { 9, QStringLiteral("trunk release") } };
    return group;
}

} // namespace

QList<QByteArray> DemoBench::carDatabase()
{
    QList<QByteArray> records = ScenarioBuilder::sampleCarDatabase(sampleRecords);
    records << ScenarioBuilder::carRecord(QList<SimCarGroup> { duplicatesGroup() });
    return records;
}

quint16 DemoBench::chosenCar()
{
    return 101; // the first car of the sample database
}

std::shared_ptr<SimModule> DemoBench::makeModule(const QString& usbSerial)
{
    auto module = std::make_shared<SimModule>();
    module->usbSerial = usbSerial;
    ScenarioBuilder::installCarDatabase(*module, carDatabase());
    QList<bool> flags;
    for (int i = 0; i < 14; ++i)
        flags << (i != 11 && i != 13);
    module->setSettingsPage(ScenarioBuilder::settingsPage(chosenCar(), flags));
    return module;
}

void DemoBench::prepare()
{
    folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("demo-workspace");
    QDir().mkpath(folder + "/firmware");
    writeFirmwareFiles(folder + "/firmware");
    placeHelpDocument(folder);
    // The simulated module is no real one: the demo shares no lock with the programmer or the
    // command line of a real module, only with what runs in its own workspace.
    if (qEnvironmentVariableIsEmpty("TARSVIND_LOCK_FILE"))
        qputenv("TARSVIND_LOCK_FILE", QFile::encodeName(folder + "/module.lock"));
    if (!QDir::setCurrent(folder))
        qWarning("Demo: cannot work in %s", qPrintable(folder));
    first = makeModule(QStringLiteral("DEMO-1"));
    SimBus::instance().plug(first);
}

QString DemoBench::workspace() const { return folder; }

// Firmware for this module brings the car database with it, as the erase before every write
// clears the module's; one older file does not, and the programmer asks before writing it.
void DemoBench::writeFirmwareFiles(const QString& firmware)
{
    SimFirmwareSection own = ScenarioBuilder::firmwareSection(24);
    own.revisionMinor = 3;
    own.revision = 4501;
    ScenarioBuilder::stampVersion(own);
    writeFile(firmware + "/tarsvind-1.03.4501.bin",
        ScenarioBuilder::firmwareFile({ own, ScenarioBuilder::carDatabaseSection(carDatabase()) }));

    SimFirmwareSection bare = ScenarioBuilder::firmwareSection(16);
    bare.revision = 40;
    ScenarioBuilder::stampVersion(bare);
    writeFile(firmware + "/tarsvind-1.02.0040-no-cars.bin", ScenarioBuilder::firmwareFile({ bare }));

    // Written whole, yet the module goes on reporting the version it had: the write that did not
    // take, as the programmer shows it.
    SimFirmwareSection stuck = ScenarioBuilder::firmwareSection(12);
    stuck.revision = 50;
    ScenarioBuilder::stampVersion(stuck, 1, 2, 34);
    writeFile(firmware + "/tarsvind-1.02.0050-not-taken.bin",
        ScenarioBuilder::firmwareFile({ stuck, ScenarioBuilder::carDatabaseSection(carDatabase()) }));

    SimFirmwareSection other = ScenarioBuilder::firmwareSection(8);
    other.devID = QByteArray("X\x09\x08\x07", 4);
    other.revisionMajor = 2;
    other.revisionMinor = 0;
    other.revision = 100;
    ScenarioBuilder::stampVersion(other);
    writeFile(firmware + "/other-device-2.00.0100.bin", ScenarioBuilder::firmwareFile({ other }));

    QByteArray broken = ScenarioBuilder::firmwareFile({ ScenarioBuilder::firmwareSection(8) });
    broken[broken.size() / 2] = char(broken[broken.size() / 2] ^ 0x40);
    writeFile(firmware + "/damaged-bad-crc.bin", broken);
}

// The help document comes from the build (or the source tree); the programmer looks for it in
// its working directory first.
void DemoBench::placeHelpDocument(const QString& workspace)
{
    const QString target = workspace + "/help/Help.pdf";
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : { programDir.absoluteFilePath("../help/Help.pdf"),
             programDir.absoluteFilePath("help/Help.pdf") }) {
        if (!QFileInfo(candidate).isFile())
            continue;
        QDir().mkpath(workspace + "/help");
        QFile::remove(target);
        if (!QFile::copy(candidate, target))
            qWarning("Demo: cannot copy the help document to %s", qPrintable(target));
        return;
    }
}

QString DemoBench::plugModule()
{
    SimBus::instance().plug(first);
    return QStringLiteral("module plugged in");
}

QString DemoBench::unplugModule()
{
    SimBus::instance().unplug(first);
    return QStringLiteral("module unplugged");
}

QString DemoBench::plugSecondModule()
{
    if (!second) {
        second = makeModule(QStringLiteral("DEMO-2"));
        // A module of its own, plugged in for the first in a swap: another serial number, so
        // that nothing the programmer keeps of the first (its backups, a cut write) is its.
        QByteArray info = second->infoRecord();
        const QByteArray serial = "TCT-2026-000000067890";
        info.replace(12, serial.size(), serial);
        second->setInfoRecord(info);
    }
    SimBus::instance().plug(second);
    return QStringLiteral("second module plugged in (the programmer reports a conflict)");
}

QString DemoBench::unplugSecondModule()
{
    if (second)
        SimBus::instance().unplug(second);
    return QStringLiteral("second module unplugged");
}

QStringList DemoBench::faultNames()
{
    return { "noanswer", "header", "crc", "write", "unplug", "split", "delay" };
}

QString DemoBench::injectFault(const QString& kind, int milliseconds)
{
    static const QList<SimFault> faults
        = { SimFault::NoAnswer, SimFault::WrongHeader, SimFault::BadCrc, SimFault::WriteError,
              SimFault::Unplug, SimFault::SplitAnswer, SimFault::Delay };
    const int index = faultNames().indexOf(kind);
    if (index < 0)
        return QStringLiteral("unknown fault; one of: ") + faultNames().join(' ');
    const int exchange = first->exchangeCount();
    first->injectFault(exchange, faults[index], milliseconds);
    return QStringLiteral("fault '%1' set for the module's next exchange (#%2)")
        .arg(kind)
        .arg(exchange);
}

QString DemoBench::status() const
{
    const auto plugged = SimBus::instance().plugged();
    QString text = QStringLiteral("modules on the bus: %1 (first %2, second %3); workspace %4")
                       .arg(plugged.size())
                       .arg(plugged.contains(first) ? "in" : "out")
                       .arg(second && plugged.contains(second) ? "in" : "out")
                       .arg(folder);
    // What the module itself took, not what the programmer says it sent.
    const SimModule::AreaWrite write = first->lastAreaWrite();
    if (write.area >= 0) {
        text += QStringLiteral("; first module's last area written: area 0x%1, %2 blocks kept, %3")
                    .arg(write.area, 2, 16, QLatin1Char('0'))
                    .arg(write.blocks)
                    .arg(write.closed ? "closed" : "open");
    }
    return text;
}

QString DemoBench::erasePage()
{
    first->setSettingsPage(QByteArray(1024, char(0xFF)));
    return QStringLiteral("first module's settings page erased");
}

QString DemoBench::changePage()
{
    QByteArray page = first->settingsPage();
    if (!SettingsBlock::isIntact(page))
        return QStringLiteral("the page is erased or damaged: nothing to change");
    auto* block = reinterpret_cast<quint8*>(page.data());
    const quint16 car = SettingsBlock::carNumber(block) == chosenCar() ? 102 : chosenCar();
    QList<bool> flags;
    for (int k = 0; k < SettingsBlock::SettingsCount; ++k)
        flags << !SettingsBlock::isOn(block, k);
    SettingsBlock::assemble(block, flags, car);
    SettingsBlock::seal(block);
    first->setSettingsPage(page);
    return QStringLiteral("first module's page changed as another program would: car %1").arg(car);
}

QString DemoBench::pace(bool on)
{
    first->setPaced(on);
    return on ? QStringLiteral("first module paced like a USB full-speed device")
              : QStringLiteral("first module answers at once");
}
