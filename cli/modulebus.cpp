#include "modulebus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <hidapi.h>

namespace {

constexpr unsigned short moduleVendor = 0x0483;
constexpr unsigned short moduleProduct = 0x0001;

QString fromWide(const wchar_t* text) { return text ? QString::fromWCharArray(text) : QString(); }

} // namespace

QList<ModuleBus::Module> ModuleBus::modules()
{
    QList<Module> found;
    hid_device_info* devices = hid_enumerate(moduleVendor, moduleProduct);
    for (hid_device_info* device = devices; device; device = device->next) {
        if (device->vendor_id != moduleVendor || device->product_id != moduleProduct)
            continue;
        found.append(Module { QByteArray(device->path), fromWide(device->serial_number) });
    }
    hid_free_enumeration(devices);
    return found;
}

ModuleBus::Choice ModuleBus::pick(const QList<Module>& present, const QString& path)
{
    Choice choice;
    if (!path.isEmpty()) {
        for (const Module& module : present) {
            if (QString::fromLocal8Bit(module.path) == path) {
                choice.module = module;
                return choice;
            }
        }
        choice.code = ExitCode::NoModule;
        choice.error
            = QCoreApplication::translate("ModuleBus", "Модуль %1 не подключен.").arg(path);
        return choice;
    }
    if (present.size() == 1) {
        choice.module = present.first();
        return choice;
    }
    choice.code = ExitCode::NoModule;
    choice.error = present.isEmpty()
        ? QCoreApplication::translate("ModuleBus", "Модуль не подключен.")
        : QCoreApplication::translate("ModuleBus",
            "Подключено несколько модулей (%1): выберите один параметром --path "
            "(список: tarsvind-cli list).")
              .arg(present.size());
    return choice;
}

ModuleBus::Choice ModuleBus::choose(
    const QString& path, std::optional<int> waitSeconds, const Interrupted& interrupted)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QList<Module> present = modules();
        Choice choice = pick(present, path);
        const bool absent = !choice.module && (present.isEmpty() || !path.isEmpty());
        if (choice.module || !absent || !waitSeconds)
            return choice;
        if (*waitSeconds > 0 && waited.elapsed() >= qint64(*waitSeconds) * 1000)
            return choice;
        if (interrupted && interrupted())
            return choice;
        QThread::msleep(PollMs);
    }
}
