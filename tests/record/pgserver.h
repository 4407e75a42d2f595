#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away PostgreSQL of the machine's own packages: a cluster made by initdb in a
// temporary folder, listening only on a Unix socket in that folder, stopped and removed at the
// end. PostgreSQL will not run as root, so under root it runs as "nobody", owner of the folder.
class PgServer {
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Server options added at start ("-c ssl=on ..."): a test that wants TCP or TLS says so.
    void setOptions(const QString& options) { extra = options; }
    // Makes the cluster on the first call. False with initdb's or pg_ctl's output in `error`.
    bool start(QString* error);
    bool stop(QString* error);
    // The connection string of its database for `user` (the cluster's own user by default);
    // a user it does not know is refused at login.
    QString url(const QString& user = QStringLiteral("tarsvind")) const;
    QString folder() const { return dir.path(); }
    // Sends `signal` to the server's processes (the postmaster and each of its children), as a
    // server that hangs is played: SIGSTOP, then SIGCONT. False when none was found.
    bool signalAll(int signal) const;
    bool running() const { return isRunning; }

private:
    bool run(const QStringList& command, QString* error) const;
    static QString binary(const QString& name);

    QTemporaryDir dir;
    QString extra;
    bool made = false;
    bool isRunning = false;
};
