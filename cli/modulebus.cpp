/*
 * Lists the modules on the USB bus by a hidapi enumeration filtered on the protocol's vendor and
 * product ids, and picks the one a command asked for. choose looks at the bus every PollMs until
 * pick finds the module, several modules make the choice ambiguous, the wait runs out, or a stop
 * is asked. pick matches by path, then by USB serial, then by the serial each module reports
 * through the Identify callback. That answer is cached per plug-in in Told, which lives for the
 * whole of one choose call. A missing module becomes a NoModule choice whose kind and text serve
 * JSON and stderr.
 */
#include "modulebus.h"

#include "clioutput.h"
#include "hidnode.h"
#include "protocolcodes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <hidapi.h>

#include <algorithm>

namespace {

// hidapi may give a null serial, and it becomes an empty string.
QString fromWide(const wchar_t* text) { return text ? QString::fromWCharArray(text) : QString(); }

QString waitingText(const ModuleBus::Wanted& wanted)
{
    if (!wanted.serial.isEmpty())
        return QCoreApplication::translate("ModuleBus", "Ожидание модуля %1… (отмена: Ctrl+C)")
            .arg(wanted.serial);
    if (!wanted.path.isEmpty())
        return QCoreApplication::translate("ModuleBus", "Ожидание модуля %1… (отмена: Ctrl+C)")
            .arg(wanted.path);
    return QCoreApplication::translate("ModuleBus", "Ожидание модуля… (отмена: Ctrl+C)");
}

} // namespace

bool ModuleBus::present(const QByteArray& path)
{
    const QList<Module> now = modules();
    return std::any_of(
        now.cbegin(), now.cend(), [&path](const Module& module) { return module.path == path; });
}

QString ModuleBus::waitStoppedText()
{
    return QCoreApplication::translate(
        "ModuleBus", "Ожидание модуля остановлено: модуль не подключили.");
}

QString ModuleBus::plugIn(const Module& module)
{
    return QString::fromLocal8Bit(module.path) + QLatin1Char('\n') + module.usbSerial
        + QLatin1Char('\n') + QString::fromStdString(HidNode::identity(module.path.constData()));
}

QList<ModuleBus::Module> ModuleBus::modules()
{
    QList<Module> found;
    hid_device_info* devices = hid_enumerate(Protocol::UsbVendorId, Protocol::UsbProductId);
    for (hid_device_info* device = devices; device; device = device->next) {
        if (device->vendor_id != Protocol::UsbVendorId
            || device->product_id != Protocol::UsbProductId)
            continue;
        found.append(Module { QByteArray(device->path), fromWide(device->serial_number) });
    }
    // The list is freed only after each path and serial has been copied into Qt types, so the
    // returned modules hold no hidapi memory.
    hid_free_enumeration(devices);
    return found;
}

ModuleBus::Choice ModuleBus::none(const QString& text)
{
    Choice choice;
    choice.code = ExitCode::NoModule;
    choice.kind = QStringLiteral("no-module");
    choice.error = text;
    return choice;
}

ModuleBus::Choice ModuleBus::pick(
    const QList<Module>& present, const Wanted& wanted, const Identify& identify, Told& told)
{
    Choice choice;
    if (!wanted.path.isEmpty()) {
        for (const Module& module : present) {
            // The path is compared as text decoded from hidapi's local 8-bit bytes.
            if (QString::fromLocal8Bit(module.path) == wanted.path)
                choice.module = module;
        }
        if (!choice.module)
            return none(QCoreApplication::translate("ModuleBus", "Модуль %1 не подключен.")
                            .arg(wanted.path));
        return choice;
    }
    if (!wanted.serial.isEmpty()) {
        // The USB serial number first, as the bus tells it without asking the module; a module
        // whose descriptor says otherwise is asked for the serial number it shows.
        for (const Module& module : present) {
            if (module.usbSerial == wanted.serial)
                return Choice { module, ExitCode::Done, QString(), QString() };
        }
        for (const Module& module : present) {
            // Without an Identify callback only USB serials can match, so this loop ends at once.
            if (!identify)
                break;
            const QString key = plugIn(module);
            // An empty answer is cached as well, so a module that cannot tell its serial is not
            // asked again on the next look.
            if (!told.contains(key))
                told.insert(key, identify(module));
            if (told.value(key) == wanted.serial)
                return Choice { module, ExitCode::Done, QString(), QString() };
        }
        return none(
            QCoreApplication::translate("ModuleBus", "Модуль с серийным номером %1 не подключен.")
                .arg(wanted.serial));
    }
    // With neither path nor serial, one module is taken, none gives no-module, and several give
    // several-modules with their count in the text.
    if (present.size() == 1) {
        choice.module = present.first();
        return choice;
    }
    if (present.isEmpty())
        return none(QCoreApplication::translate("ModuleBus", "Модуль не подключен."));
    choice.code = ExitCode::NoModule;
    choice.kind = QStringLiteral("several-modules");
    choice.error = QCoreApplication::translate("ModuleBus",
        "Подключено несколько модулей (%1): выберите один параметром --serial или --path "
        "(список: tarsvind-cli list).")
                       .arg(present.size());
    return choice;
}

ModuleBus::Choice ModuleBus::choose(const Wanted& wanted, std::optional<int> waitSeconds,
    const Interrupted& interrupted, const Identify& identify)
{
    QElapsedTimer waited;
    waited.start();
    Told told;
    bool waitTold = false;
    for (;;) {
        const QList<Module> present = modules();
        Choice choice = pick(present, wanted, identify, told);
        // kind is the only mark of the ambiguous case, as its code is NoModule like a missing
        // module.
        const bool several = choice.kind == QLatin1String("several-modules");
        // An absent waitSeconds or 0 means a single look at the bus.
        if (choice.module || several || !waitSeconds || *waitSeconds == 0)
            return choice;
        // Forever is -1 and never passes this test; with 5, the first look after 5000 ms that
        // still finds nothing ends the wait.
        if (*waitSeconds > 0 && waited.elapsed() >= qint64(*waitSeconds) * 1000)
            return choice;
        // The stop is checked after the look, so a module plugged in just before Ctrl+C is still
        // taken.
        if (interrupted && interrupted())
            return choice;
        // Said once: a command that waits in silence looks like one that hangs.
        if (!waitTold)
            CliOutput::note(waitingText(wanted));
        waitTold = true;
        QThread::msleep(PollMs);
    }
}
