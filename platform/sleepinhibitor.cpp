#include "sleepinhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusReply>

SleepInhibitor::SleepInhibitor(const QDBusConnection& bus, int timeoutMs)
    : bus(bus)
    , timeoutMs(timeoutMs)
{
}

SleepInhibitor::~SleepInhibitor() { release(); }

QString SleepInhibitor::who()
{
    return QCoreApplication::translate("SleepInhibitor", "Программатор Tarsvind CAN Телематика");
}

QString SleepInhibitor::defaultReason()
{
    return QCoreApplication::translate(
        "SleepInhibitor", "Идет запись в модуль: сон или выключение компьютера прервут ее");
}

bool SleepInhibitor::acquire(const QString& reason)
{
    if (isHeld())
        return true;
    if (!bus.isConnected()) {
        error = QStringLiteral("no system bus: %1").arg(bus.lastError().message());
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:shutdown:handle-lid-switch") << who() << reason
         << QStringLiteral("block");
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, timeoutMs);
    if (!reply.isValid()) {
        error = reply.error().name() + QStringLiteral(": ") + reply.error().message();
        return false;
    }
    if (!reply.value().isValid()) {
        error = QStringLiteral("logind answered without a lock");
        return false;
    }
    // The reply's descriptor is a duplicate owned by the reply; ours stays open until release.
    lock = reply.value();
    error.clear();
    return true;
}

void SleepInhibitor::release() { lock = QDBusUnixFileDescriptor(); }
