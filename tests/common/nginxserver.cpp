/*
 * Runs nginx in the foreground for a test. start() picks a free loopback port, and startOn()
 * writes a configuration into a fresh temporary folder, launches nginx with that folder as its
 * prefix and waits for the pid file as the sign that it listens. stop() ends only the process. The
 * folder and its access log stay until the next start or destruction, so accessLog() can still
 * read them after stopping.
 */
#include "nginxserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

namespace {

// Listening on port 0 lets the system choose an unused port, and the probe closes when it goes out
// of scope, leaving the port for nginx; 0 means no socket could be opened.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

NginxServer::~NginxServer() { stop(); }

QString NginxServer::program()
{
    // PATH is searched first, then /usr/sbin and /sbin, which an ordinary user's PATH may leave
    // out.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(
        QStringLiteral("nginx"), { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
}

// Only the exact text "true" in CI counts.
bool NginxServer::required() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

QString NginxServer::url() const
{
    // HTTPS addresses the server by the name localhost, matching server_name, while plain HTTP
    // uses the numeric loopback address.
    return secure ? QStringLiteral("https://localhost:%1/").arg(listening)
                  : QStringLiteral("http://127.0.0.1:%1/").arg(listening);
}

bool NginxServer::start(const QString& root, QString* error, const QString& certificate,
    const QString& key, const QString& extra)
{
    // Another program may take the free port between the probe and nginx's bind: try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (startOn(freePort(), root, certificate, key, extra, error))
            return true;
    }
    return false;
}

bool NginxServer::startOn(quint16 port, const QString& root, const QString& certificate,
    const QString& key, const QString& extra, QString* error)
{
    // A running server is stopped and its folder replaced, so logs from an earlier start are lost
    // here.
    stop();
    folder = std::make_unique<QTemporaryDir>();
    const QString base = folder->path();
    secure = !certificate.isEmpty();
    // arg(port) fills %1 first; the two-string arg then fills %2 and %3 with the certificate and
    // key paths.
    const QString listen = secure
        ? QStringLiteral("listen 127.0.0.1:%1 ssl;\n        ssl_certificate %2;\n"
                         "        ssl_certificate_key %3;")
              .arg(port)
              .arg(certificate, key)
        : QStringLiteral("listen 127.0.0.1:%1;").arg(port);
    // Every file nginx writes, including its temporary paths, points into base, so nothing is
    // written outside the test's folder. The log format records status, body bytes, request line
    // and Range header.
    const QString config = QStringLiteral(
        "daemon off;\nmaster_process off;\nworker_processes 1;\npid %1/nginx.pid;\n"
        "error_log %1/error.log;\nevents { worker_connections 64; }\n"
        "http {\n"
        "    log_format tests '$status $body_bytes_sent \"$request\" \"$http_range\"';\n"
        "    access_log %1/access.log tests;\n"
        "    client_body_temp_path %1/body;\n    proxy_temp_path %1/proxy;\n"
        "    fastcgi_temp_path %1/fastcgi;\n    uwsgi_temp_path %1/uwsgi;\n"
        "    scgi_temp_path %1/scgi;\n"
        "    default_type application/octet-stream;\n"
        "    server {\n        %2\n        server_name localhost;\n        root %3;\n"
        "        %4\n    }\n}\n")
                               .arg(base, listen, root, extra);
    QFile file(base + QStringLiteral("/nginx.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0) {
        *error = file.errorString();
        return false;
    }
    file.close();
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    // -p sets the prefix, -e the error log used before the configuration is read, and -c the
    // configuration file.
    process->start(program(),
        { QStringLiteral("-p"), base, QStringLiteral("-e"), base + QStringLiteral("/error.log"),
            QStringLiteral("-c"), base + QStringLiteral("/nginx.conf") });
    if (!process->waitForStarted(30000)) {
        *error = process->errorString();
        return false;
    }
    // nginx writes its pid file once it listens; an nginx that could not bind ends instead.
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(base + QStringLiteral("/nginx.pid"))) {
        // Polls every 50 ms. If nginx exits, or 60 seconds pass without a pid file, the merged
        // output and error log become the reason.
        if (process->waitForFinished(50) || deadline.hasExpired()) {
            QFile log(base + QStringLiteral("/error.log"));
            log.open(QIODevice::ReadOnly);
            *error = QString::fromUtf8(process->readAll() + log.readAll());
            stop();
            return false;
        }
    }
    // The port is recorded only once nginx is up, so a failed start does not change it.
    listening = port;
    return true;
}

void NginxServer::stop()
{
    if (process && process->state() != QProcess::NotRunning) {
        // terminate() asks nicely first; if nginx has not ended within 30 seconds it is killed.
        process->terminate();
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished(30000);
        }
    }
    // Resetting even an already finished process makes running() false and pid() 0.
    process.reset();
}

QStringList NginxServer::accessLog() const
{
    if (!folder)
        return {};
    QFile file(folder->path() + QStringLiteral("/access.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Blank lines, including the one after the final newline, are dropped.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
