/*
 * Turns an HTML page into PDF bytes by running a headless browser on a copy of it in a temporary
 * folder. browser() picks the program. print() writes the page into a QTemporaryDir and starts the
 * browser in a process group of its own, with switches that keep it offline and off any user
 * profile. It then waits in short steps until the browser ends, stopped() says so or the deadline
 * passes, kills the group, and reads and checks the PDF. The folder and its files are removed when
 * print returns, since QTemporaryDir removes itself by default.
 */
#include "browserpdf.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// How long each wait for the browser lasts before stopped() and the deadline are checked again;
// also the grace wait after a halt.
constexpr int StopCheckMs = 100;

// The profile lives inside the temporary folder, so no earlier run or user profile is read or
// changed; the PDF is written to the given path in the same folder.
QStringList arguments(const QTemporaryDir& folder, const QString& page, const QString& pdf)
{
    QStringList list { "--headless", "--disable-gpu", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-extensions", "--no-pdf-header-footer",
        "--user-data-dir=" + folder.filePath("profile"), "--print-to-pdf=" + pdf };
    // Chromium will not start its sandbox for root; the page is this program's own, with
    // nothing fetched from anywhere.
    if (geteuid() == 0)
        list << "--no-sandbox";
    // The page is passed last, as a file URL, after all switches.
    list << QUrl::fromLocalFile(page).toString();
    return list;
}

bool looksLikePdf(const QByteArray& bytes)
{
    // The header must open the bytes and the end marker must lie within the last 1024 bytes, so a
    // file cut short fails the check.
    return bytes.startsWith("%PDF-") && bytes.right(1024).contains("%%EOF");
}

// The browser runs in a process group of its own, which dies with this process and is swept
// whole once the print is over: its helpers never outlive the command.
void startAlone(QProcess& process)
{
    // Runs in the child before exec: setpgid makes the child lead a new group whose id is its own
    // pid, and the death signal kills it if this process dies first.
    process.setChildProcessModifier([] {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

void sweep(const QProcess& process)
{
    // The negative pid addresses the whole group that startAlone set up; nothing is sent unless Qt
    // still reports a process id.
    if (process.processId() > 0)
        kill(-static_cast<pid_t>(process.processId()), SIGKILL);
}

} // namespace

QString BrowserPdf::browser()
{
    const QString chosen = qEnvironmentVariable("TARSVIND_BROWSER");
    if (!chosen.isEmpty()) {
        const QFileInfo named(chosen);
        // A value with a slash is a path and must be an executable file; a bare name is looked up
        // on PATH. A bad choice gives empty and does not fall back to the names below.
        return chosen.contains(QLatin1Char('/'))
            ? (named.isFile() && named.isExecutable() ? named.absoluteFilePath() : QString())
            : QStandardPaths::findExecutable(chosen);
    }
    for (const char* name : { "chromium", "chromium-browser", "google-chrome" }) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

BrowserPdf::Result BrowserPdf::print(
    const QByteArray& html, const std::function<bool()>& stopped, int timeoutMs)
{
    Result result;
    const QString program = browser();
    if (program.isEmpty()) {
        result.problem = Problem::NoBrowser;
        return result;
    }
    QTemporaryDir folder;
    QFile page(folder.filePath("page.html"));
    // The written size is compared too, so a short write counts as a failure.
    if (!folder.isValid() || !page.open(QIODevice::WriteOnly) || page.write(html) != html.size()) {
        result.problem = Problem::Failed;
        result.detail = folder.isValid() ? page.errorString() : folder.errorString();
        return result;
    }
    page.close();
    const QString pdf = folder.filePath("page.pdf");
    QProcess process;
    startAlone(process);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments(folder, page.fileName(), pdf));
    QDeadlineTimer deadline(timeoutMs);
    bool halted = false;
    // A program that never started is NotRunning at once, so the loop is skipped and the exit
    // checks below report it as Failed.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(StopCheckMs)) {
        halted = stopped() || deadline.hasExpired();
        if (halted)
            break;
    }
    sweep(process);
    if (halted) {
        // A short wait after the kill so Qt can reap the process.
        process.waitForFinished(StopCheckMs);
        result.problem = stopped() ? Problem::Stopped : Problem::TimedOut;
        return result;
    }
    QFile printed(pdf);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !printed.open(QIODevice::ReadOnly)) {
        result.problem = Problem::Failed;
        // With the channels merged, the last line of all output is the detail; when there is none,
        // Qt's own error text is used, for instance when the program could not be started.
        const QList<QByteArray> lines = process.readAll().trimmed().split('\n');
        result.detail = QString::fromLocal8Bit(lines.value(lines.size() - 1)).trimmed();
        if (result.detail.isEmpty())
            result.detail = process.errorString();
        return result;
    }
    result.pdf = printed.readAll();
    // Output that is not a whole PDF is dropped, so pdf stays empty whenever problem is set.
    if (!looksLikePdf(result.pdf)) {
        result.pdf.clear();
        result.problem = Problem::NotPdf;
    }
    return result;
}
