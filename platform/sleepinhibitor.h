#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>

// Keeps the machine from sleeping, shutting down or acting on a closed lid while a module is
// written: a "block" inhibitor lock of systemd-logind, held as long as its file descriptor is
// open. Where there is no system bus or no logind the write goes on without one; acquire()
// then says why and never waits longer than the timeout.
class SleepInhibitor {
public:
    static constexpr int DefaultTimeoutMs = 1500;

    explicit SleepInhibitor(const QDBusConnection& bus = QDBusConnection::systemBus(),
        int timeoutMs = DefaultTimeoutMs);
    ~SleepInhibitor(); // releases a lock still held
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    // True when the lock is held (also when it already was). False when logind could not be
    // asked or refused; errorString() says why.
    bool acquire(const QString& reason = defaultReason());
    // Closing the descriptor is what gives the lock back.
    void release();
    bool isHeld() const { return lock.isValid(); }
    QString errorString() const { return error; }

    static QString who(); // the program's name, as the desktop lists the lock
    static QString defaultReason();

private:
    QDBusConnection bus;
    int timeoutMs;
    QDBusUnixFileDescriptor lock;
    QString error;
};
