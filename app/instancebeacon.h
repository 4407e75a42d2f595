#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// How a second start of the programmer reaches the first: the first copy listens on a local
// socket in the user's own runtime folder, the second says "come forward" there before it shows
// its refusal, and the first brings its windows to the front. Only the user who started the
// first copy can reach it.
class InstanceBeacon : public QObject {
    Q_OBJECT
public:
    explicit InstanceBeacon(QObject* parent = nullptr);
    ~InstanceBeacon() override;

    // The first copy: starts listening. False when the socket cannot be made; the programmer
    // runs on without it.
    bool listen();
    // The second copy: asks the first to come forward; false when nobody answered.
    static bool callFirst(int timeoutMs = 1000);
    static QString socketPath();

signals:
    void s_called();

private:
    QLocalServer* server = nullptr;
};
