/*
 * Lets a second start of the program signal the first over a local socket. listen() opens the
 * server and emits s_called for each caller whose data starts with the call word. callFirst()
 * connects, writes that word and reports whether it was sent within the timeout. Both sides build
 * the path from socketPath(), which includes the user id.
 */
#include "instancebeacon.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QByteArray CallWord = "forward\n";

} // namespace

InstanceBeacon::InstanceBeacon(QObject* parent)
    : QObject(parent)
{
}

InstanceBeacon::~InstanceBeacon() = default;

QString InstanceBeacon::socketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The user id keeps each user on a separate socket; uid 1000, for example, gives
    // tarsvind-programmer-1000.beacon.
    return folder + QStringLiteral("/tarsvind-programmer-%1.beacon").arg(::getuid());
}

bool InstanceBeacon::listen()
{
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // The single-instance lock is ours: a socket left by a copy that died is stale.
    QLocalServer::removeServer(socketPath());
    if (!server->listen(socketPath())) {
        qInfo("No beacon for a second start: %s", qPrintable(server->errorString()));
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = server->nextPendingConnection()) {
            connect(caller, &QLocalSocket::readyRead, this, [this, caller] {
                // The call word is compared without its newline, so data that arrives without the
                // newline still counts.
                if (caller->readAll().startsWith(CallWord.trimmed()))
                    emit s_called();
                caller->disconnectFromServer();
            });
            connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        }
    });
    return true;
}

bool InstanceBeacon::callFirst(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(CallWord);
    return socket.waitForBytesWritten(timeoutMs);
}
