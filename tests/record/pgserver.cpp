/*
 * Runs a throw-away PostgreSQL cluster for tests by calling the packaged initdb and pg_ctl
 * programs inside a temporary folder. The constructor makes the folder and, under root, gives it
 * to "nobody". start runs initdb once and then pg_ctl start; stop and the destructor run pg_ctl
 * stop. Every program goes through run, which under root switches to "nobody" with setpriv. The
 * fields made and isRunning carry state between calls: made makes later starts skip initdb, and
 * isRunning makes the destructor stop only a server that is still up. signalAll finds the
 * postmaster in its pid file and its children through /proc.
 */
#include "pgserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bound in milliseconds (two minutes) on each child program run waits for; the -t 120 given to
// pg_ctl matches it.
constexpr int waitMs = 120000;

// Tests the effective uid, the one that decides whether chown and setpriv are allowed.
bool asRoot() { return ::geteuid() == 0; }

} // namespace

// Under /tmp: the socket's path must stay short, and "nobody" must reach the folder.
PgServer::PgServer()
    : dir(QStringLiteral("/tmp/tarsvind-pg-XXXXXX"))
{
    // A failed chown only warns: initdb then fails inside run, and start reports that through its
    // error.
    if (asRoot() && dir.isValid()) {
        const struct passwd* nobody = ::getpwnam("nobody");
        if (nobody
            && ::chown(QFile::encodeName(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid)
                != 0)
            qWarning("chown %s failed", qPrintable(dir.path()));
    }
}

// Immediate mode skips a clean shutdown so the test ends fast, and the null error drops the
// output. Members are destroyed after this body, so the folder is removed only once the server has
// stopped.
PgServer::~PgServer()
{
    if (isRunning)
        run({ binary("pg_ctl"), "-D", dir.path() + "/data", "-m", "immediate", "-w", "stop" },
            nullptr);
}

// Walks the version folders from the last in name order, so of "15" and "16" it tries 16/bin
// first.
QString PgServer::binary(const QString& name)
{
    // Debian keeps each version's programs apart; the newest installed is taken.
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto version = found.crbegin(); version != found.crend(); ++version) {
        const QString path = versions.absoluteFilePath(*version + "/bin/" + name);
        if (QFile::exists(path))
            return path;
    }
    // Bare name: QProcess then looks the program up through PATH.
    return name;
}

// The first word is the program. Under root, "initdb -D x" becomes "setpriv --reuid=nobody
// --regid=nogroup --clear-groups -- initdb -D x". Success needs the process to finish within
// waitMs, exit normally and return 0. On failure, error gets the original command and the merged
// output, not the setpriv form.
bool PgServer::run(const QStringList& command, QString* error) const
{
    QStringList words = command;
    QString program = words.takeFirst();
    if (asRoot()) {
        words = QStringList { "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", program }
            + words;
        program = QStringLiteral("setpriv");
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The C locale keeps the programs' messages and the cluster's defaults the same on every
    // machine.
    environment.insert("LC_ALL", "C");
    process.setProcessEnvironment(environment);
    // The temporary folder, which "nobody" owns under root, so the child can enter it.
    process.setWorkingDirectory(dir.path());
    // Merged so that readAll collects stderr too for the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, words);
    const bool finished = process.waitForFinished(waitMs);
    const bool ok
        = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok && error)
        *error = command.join(' ') + ": " + QString::fromLocal8Bit(process.readAll());
    return ok;
}

// Expects a non-null error: it is written without a check when the folder is invalid.
bool PgServer::start(QString* error)
{
    if (!dir.isValid()) {
        *error = dir.errorString();
        return false;
    }
    if (!made) {
        // Trust authentication lets any role log in over the socket with no password. The
        // superuser is named tarsvind, which url's default user relies on. --no-sync speeds up the
        // cluster's creation.
        made = run({ binary("initdb"), "-D", dir.path() + "/data", "-U", "tarsvind", "-A", "trust",
                       "-E", "UTF8", "--no-locale", "--no-sync" },
            error);
        if (!made)
            return false;
    }
    // No TCP at all: the socket in the folder is the only way in.
    isRunning = run(
        { binary("pg_ctl"), "-D", dir.path() + "/data", "-l", dir.path() + "/log", "-w", "-t",
            "120", "-o",
            QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off %2").arg(dir.path(), extra),
            "start" },
        error);
    // True only when pg_ctl reported that the server came up.
    return isRunning;
}

// Fast mode ends sessions and shuts down cleanly. A failed stop leaves isRunning set, so the
// destructor still tries an immediate stop.
bool PgServer::stop(QString* error)
{
    const bool ok = run(
        { binary("pg_ctl"), "-D", dir.path() + "/data", "-m", "fast", "-w", "-t", "120", "stop" },
        error);
    // Clears the flag only when the stop succeeded.
    isRunning = isRunning && !ok;
    return ok;
}

// The host is a folder path, which libpq takes as a Unix-socket directory. For example,
// url("nobody_here") names a role initdb never made.
QString PgServer::url(const QString& user) const
{
    return QStringLiteral("host=%1 dbname=postgres user=%2").arg(dir.path(), user);
}

// Returns false when the pid file cannot be read or holds no positive pid; otherwise the result is
// whether every kill succeeded.
bool PgServer::signalAll(int signal) const
{
    QFile pidFile(dir.path() + "/data/postmaster.pid");
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    // The postmaster's pid is the first line of postmaster.pid.
    const qint64 postmaster = pidFile.readLine().trimmed().toLongLong();
    if (postmaster <= 0)
        return false;
    QList<qint64> pids { postmaster };
    // The children: every process whose parent is the postmaster (field 4 of /proc/N/stat,
    // after the name in parentheses).
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        // Non-numeric /proc entries such as "self" parse to 0 and are skipped, as are processes
        // that ended before their stat could be opened.
        if (entry.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // Cuts after the last ')' plus its space, so a name holding spaces or brackets cannot
        // shift the fields. fields[0] is then the state and fields[1] the parent pid.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == postmaster)
            pids << entry.toLongLong();
    }
    bool all = true;
    for (const qint64 pid : pids)
        all = ::kill(pid_t(pid), signal) == 0 && all;
    return all;
}
