/*
 * Builds the simulated modules of the test build from a comma-separated description, plugs them
 * onto SimBus at once, after a delay, one after another or when a file appears, and keeps their
 * settings pages between runs in a state folder. install must run first: it fills the modules list
 * that replaceAtEveryRequest, saveState and writeFrames then work over. The plugging threads read
 * the modules list and the stopping flag, and stop ends them before the program goes; instance
 * hands out the one scenario the program uses.
 */
#include "simscenario.h"

#include "protocolcodes.h"
#include "scenariobuilder.h"
#include "simbus.h"
#include "simmodule.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <thread>

namespace {

constexpr quint16 chosenCar = 101; // the first car of the sample database
constexpr int sampleRecords = 2;

// The table is built once; an unknown name gives nothing, which install reports as a word it
// cannot read.
std::optional<SimFault> faultNamed(const QString& name)
{
    static const QHash<QString, SimFault> names = {
        { "noanswer", SimFault::NoAnswer },
        { "header", SimFault::WrongHeader },
        { "crc", SimFault::BadCrc },
        { "write", SimFault::WriteError },
        { "unplug", SimFault::Unplug },
    };
    const auto found = names.find(name);
    if (found == names.end())
        return std::nullopt;
    return *found;
}

QString pageFile(const QString& folder, int number)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("module-%1.settings").arg(number));
}

// Once the module has been erased for a firmware write, it answers no version query any more
// (`mute`: the write goes in whole and nobody learns what the module runs), or refuses its
// settings area (`refuse`: the new firmware keeps no settings).
void afterErase(SimModule& module, bool mute, bool refuse)
{
    // The flag is held by a shared pointer so each copy of the observer sees the same one; before
    // the first erase, queries are answered as usual.
    auto erased = std::make_shared<std::atomic<bool>>(false);
    module.setRequestObserver([&module, erased, mute, refuse](const SimRequest& request) {
        if (request.cmd == CmdErase) {
            *erased = true;
            if (refuse)
                module.setAreaRejected(AreaSettings, true);
        } else if (mute && request.cmd == CmdQuery && *erased) {
            module.injectFault(request.exchange, SimFault::NoAnswer);
        }
    });
}

} // namespace

SimScenario& SimScenario::instance()
{
    static SimScenario scenario;
    return scenario;
}

// The number is padded with zeros to twelve digits after the fixed prefix: 7 gives eleven zeros
// then 7.
QByteArray SimScenario::serialOf(int number)
{
    return QByteArray("TCT-2026-") + QByteArray::number(number).rightJustified(12, '0');
}

std::shared_ptr<SimModule> SimScenario::makeModule(int number) const
{
    auto module = std::make_shared<SimModule>();
    module->usbSerial = QString::fromLatin1(serialOf(number));
    module->setInfoRecord(
        ScenarioBuilder::infoRecord(1, 2, 34, QByteArray("T\x01\x02\x03", 4), serialOf(number)));
    ScenarioBuilder::installCarDatabase(*module, ScenarioBuilder::sampleCarDatabase(sampleRecords));
    QList<bool> flags;
    // Every third flag is false: indices 2, 5, 8 and 11 of the fourteen, the other ten true.
    for (int i = 0; i < 14; ++i)
        flags << (i % 3 != 2);
    module->setSettingsPage(ScenarioBuilder::settingsPage(chosenCar, flags));
    QFile saved(pageFile(stateFolder, number));
    // A page saved by an earlier run replaces the built one; with no state folder nothing is
    // opened.
    if (!stateFolder.isEmpty() && saved.open(QIODevice::ReadOnly))
        module->setSettingsPage(saved.readAll());
    return module;
}

bool SimScenario::install(const QString& description, const QString& folder, QString* error)
{
    stateFolder = folder;
    int count = 1;
    int lateMs = 0;
    int sequence = 0;
    int byHand = 0;
    bool erased = false;
    bool blank = false;
    bool mismatch = false;
    bool paced = false;
    QString hold;
    bool again = false;
    bool badCode = false;
    bool erasedPage = false;
    bool noUsbSerial = false;
    bool mute = false;
    bool refuse = false;
    int runs = -1;
    std::optional<std::pair<SimFault, int>> fault;
    // Each word splits at its first '=': the key before it, everything after it the value, so
    // "fault=crc@3" has key fault and value crc@3. Words that take no value ignore one.
    for (const QString& word : description.split(',', Qt::SkipEmptyParts)) {
        const QString key = word.section('=', 0, 0).trimmed();
        const QString value = word.section('=', 1).trimmed();
        bool ok = true;
        if (key == "none")
            count = 0;
        else if (key == "one")
            count = 1;
        else if (key == "two")
            count = 2;
        else if (key == "modules")
            count = value.toInt(&ok);
        else if (key == "again")
            again = true;
        else if (key == "badcode")
            badCode = true;
        else if (key == "erasedpage")
            erasedPage = true;
        else if (key == "nousbserial")
            noUsbSerial = true;
        else if (key == "erased")
            erased = true;
        else if (key == "blank")
            blank = true;
        else if (key == "mismatch")
            mismatch = true;
        else if (key == "mute")
            mute = true;
        else if (key == "refuse")
            refuse = true;
        else if (key == "runs")
            runs = value.toInt(&ok);
        else if (key == "paced")
            paced = true;
        else if (key == "hold")
            hold = value;
        else if (key == "late")
            lateMs = value.toInt(&ok);
        else if (key == "each")
            sequence = value.toInt(&ok);
        else if (key == "hand")
            byHand = value.toInt(&ok);
        else if (key == "settle")
            settle = value.toInt(&ok);
        else if (key == "fault") {
            // With "crc@3", kind is BadCrc and exchange 3; a missing '@' leaves an empty number
            // that fails to convert, and an unknown kind fails too.
            const std::optional<SimFault> kind = faultNamed(value.section('@', 0, 0));
            const int exchange = value.section('@', 1).toInt(&ok);
            ok = ok && kind;
            if (ok)
                fault = std::pair { *kind, exchange };
        } else
            ok = false;
        // The first word that is not understood ends the install with that word in the error,
        // before any module is made.
        if (!ok) {
            *error = QStringLiteral("TARSVIND_CLI_SIM: %1?").arg(word);
            return false;
        }
    }
    // each=N sets the module count whatever none, one, two or modules= said.
    if (sequence > 0)
        count = sequence;
    // Hand modules count toward the limit: modules=60,hand=5 is refused as 65.
    if (count < 0 || byHand < 0 || count + byHand > 64) {
        *error = QStringLiteral("TARSVIND_CLI_SIM: modules=%1?").arg(count + byHand);
        return false;
    }
    // Modules are numbered from 1; those past count are the hand modules, made now but plugged
    // later.
    for (int number = 1; number <= count + byHand; ++number)
        modules.push_back(makeModule(number));
    // The options for the first module apply in this order, so runs=N sets a new information
    // record after blank's zeros and wins over it; with none there is no first module and these
    // options are dropped.
    if (!modules.empty()) {
        SimModule& first = *modules.front();
        if (erased) {
            first.writeOuterFlash(0, QByteArray(int(first.outerFlashSize()), char(0xFF)));
            first.setSettingsPage(QByteArray(1024, char(0xFF)));
        }
        if (erasedPage)
            first.setSettingsPage(QByteArray(1024, char(0xFF)));
        if (blank)
            first.setInfoRecord(QByteArray(45, 0));
        if (badCode)
            ScenarioBuilder::installCarDatabase(first,
                { ScenarioBuilder::carRecord(QByteArray("0901;\n")
                    + QString::fromUtf8("Тестовый автомобиль").toUtf8() + "\nZZ;03\n01\n") },
                sampleRecords);
        // setSettingsWritesLost is called either way, with false when mismatch was not given.
        first.setSettingsWritesLost(mismatch);
        if (fault)
            first.injectFault(fault->second, fault->first);
        if (mute || refuse)
            afterErase(first, mute, refuse);
        if (runs >= 0)
            first.setInfoRecord(ScenarioBuilder::infoRecord(
                1, 2, quint32(runs), QByteArray("T\x01\x02\x03", 4), serialOf(1)));
    }
    for (const auto& module : modules) {
        module->setPaced(paced);
        module->setHoldFile(hold);
        if (noUsbSerial)
            module->usbSerial.clear();
    }

    // Hand modules start at index count, after those the other branches plug.
    if (byHand > 0)
        plugByHand(count);
    if (sequence > 0)
        startSequence(sequence, lateMs, again);
    else if (lateMs > 0)
        plugger = std::thread([this, lateMs, count] {
            QThread::msleep(ulong(lateMs));
            for (int index = 0; index < count && !stopping; ++index)
                SimBus::instance().plug(modules[size_t(index)]);
        });
    else
        for (int index = 0; index < count; ++index)
            SimBus::instance().plug(modules[size_t(index)]);
    return true;
}

bool SimScenario::replaceAtEveryRequest(const QString& description, QString* error)
{
    if (description.isEmpty())
        return true;
    // "a=b" replaces a with b's bytes; "a=" removes a at each request; an empty target or an
    // unreadable source is refused.
    const QString target = description.section('=', 0, 0);
    const QString source = description.section('=', 1);
    QByteArray bytes;
    QFile file(source);
    if (target.isEmpty() || (!source.isEmpty() && !file.open(QIODevice::ReadOnly))) {
        *error = QStringLiteral("TARSVIND_CLI_SIM_REPLACE: %1?").arg(description);
        return false;
    }
    if (!source.isEmpty())
        bytes = file.readAll();
    // The observer holds its own copies of the target name and bytes, read once here, so each
    // request writes the same content.
    const auto replace = [target, bytes](const SimRequest&) {
        if (bytes.isEmpty()) {
            QFile::remove(target);
            return;
        }
        QFile replaced(target);
        if (replaced.open(QIODevice::WriteOnly | QIODevice::Truncate))
            replaced.write(bytes);
    };
    for (const auto& module : modules)
        module->setRequestObserver(replace);
    return true;
}

// A bench operator's box of modules: one on the bus at a time, the next plugged in once the
// one before has taken its firmware and been unplugged.
void SimScenario::startSequence(int count, int delayMs, bool again)
{
    plugger = std::thread([this, count, delayMs, again] {
        // The delay comes once, before the first module; after that each next module follows the
        // 400 ms pause.
        QThread::msleep(ulong(delayMs));
        QList<int> order;
        for (int index = 0; index < count; ++index)
            order << index;
        // With again, index 0 comes back after the last, so the first module is plugged twice.
        if (again)
            order << 0;
        for (int index : order) {
            if (stopping)
                return;
            SimModule& module = *modules[size_t(index)];
            const int before = module.exchangeCount();
            SimBus::instance().plug(modules[size_t(index)]);
            // Taken away once the command line has talked to it and let it go: it holds the
            // module from its information read to the new version's, written or not.
            while (!stopping
                && (module.exchangeCount() == before || SimBus::instance().openHandles() > 0))
                QThread::msleep(20);
            SimBus::instance().unplug(modules[size_t(index)]);
            // Never quicker than a hand takes a module out and plugs the next one in.
            QThread::msleep(400);
        }
        // SIGINT is raised only when the whole order was run without stop being called.
        if (!stopping)
            std::raise(SIGINT);
    });
}

SimScenario::~SimScenario() { stop(); }

void SimScenario::stop()
{
    // The plugging loops read this flag between their waits and plugs, so they end once their
    // current sleep is over.
    stopping = true;
    // stop may run twice, from tearDown and from the destructor: a thread already joined or
    // detached is not joinable and is skipped.
    for (std::thread* thread : { &plugger, &hand }) {
        if (!thread->joinable())
            continue;
        // A program that ends from a plugging thread itself cannot wait for it.
        if (thread->get_id() == std::this_thread::get_id())
            thread->detach();
        else
            thread->join();
    }
}

// The modules from index `first` on wait in the tester's hand: each is plugged in when its file
// appears, so that a test plugs it in after an event it saw, not after a time it guessed.
void SimScenario::plugByHand(int first)
{
    hand = std::thread([this, first] {
        const QDir folder(stateFolder);
        for (size_t index = size_t(first); index < modules.size(); ++index) {
            // With two modules plugged at start and hand=1, index 2 waits for the file plug-3.
            const QString asked = QStringLiteral("plug-%1").arg(index + 1);
            while (!stopping && !folder.exists(asked))
                QThread::msleep(20);
            if (stopping)
                return;
            SimBus::instance().plug(modules[index]);
        }
    });
}

bool SimScenario::writeFirmware(const QString& path, QString* error)
{
    SimFirmwareSection section = ScenarioBuilder::firmwareSection(256);
    // The minor and revision numbers are set before stampVersion runs, so the stamped version
    // carries them.
    section.revisionMinor = 3;
    section.revision = 4501;
    ScenarioBuilder::stampVersion(section);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(ScenarioBuilder::firmwareFile({ section })) < 0) {
        *error = QStringLiteral("TARSVIND_CLI_SIM_FIRMWARE: %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void SimScenario::saveState() const
{
    // Without a state folder nothing is kept between runs.
    if (stateFolder.isEmpty())
        return;
    QDir().mkpath(stateFolder);
    for (size_t index = 0; index < modules.size(); ++index) {
        // Same names as pageFile gives makeModule, so the next run with the same folder reads
        // these pages back; a file that fails to open is skipped silently.
        QFile file(pageFile(stateFolder, int(index) + 1));
        if (file.open(QIODevice::WriteOnly))
            file.write(modules[index]->settingsPage());
        // How often this run erased the module's outer flash: a test sees whether a write began.
        QFile erases(QDir(stateFolder)
                         .absoluteFilePath(QStringLiteral("module-%1.erases").arg(int(index) + 1)));
        if (erases.open(QIODevice::WriteOnly))
            erases.write(QByteArray::number(modules[index]->eraseCount()));
    }
}

void SimScenario::writeFrames(const QString& path) const
{
    // Only the first module's traffic is counted: reports it was written plus those it answered,
    // written as one decimal number and a newline.
    if (path.isEmpty() || modules.empty())
        return;
    const SimModule& first = *modules.front();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(
            QByteArray::number(first.writtenReports().size() + first.answerReportCount()) + '\n');
}
