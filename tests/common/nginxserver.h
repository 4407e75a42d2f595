#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real nginx (Debian's) serving a folder on the loopback, as the test's own user: its
// configuration, pid file, logs and temporary paths in a folder of its own, on a free port, in
// the foreground without worker processes so nothing outlives the test. With a certificate and
// key it speaks HTTPS instead.
class NginxServer {
public:
    NginxServer() = default;
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // The program, or empty when it is not installed.
    static QString program();
    // Whether a test that needs nginx must fail rather than skip: CI installs it.
    static bool required();

    // Serves `root`; false with the reason in `error`. `extra` goes into the server block.
    bool start(const QString& root, QString* error, const QString& certificate = QString(),
        const QString& key = QString(), const QString& extra = QString());
    void stop();
    bool running() const { return process && process->state() == QProcess::Running; }
    quint16 port() const { return listening; }
    // The server's one process, for a test to stop and continue it (a server that hangs).
    qint64 pid() const { return process ? process->processId() : 0; }
    // "http://127.0.0.1:PORT/" or "https://localhost:PORT/".
    QString url() const;
    // Lines of the access log: "STATUS BYTES REQUEST-LINE RANGE".
    QStringList accessLog() const;

private:
    bool startOn(quint16 port, const QString& root, const QString& certificate, const QString& key,
        const QString& extra, QString* error);

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QProcess> process;
    quint16 listening = 0;
    bool secure = false;
};
