#include "democonsole.h"

#include "demobench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QQmlContext>
#include <QQuickView>
#include <QSocketNotifier>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const fifoName = "demo-control";

void say(const QString& text)
{
    std::fprintf(stdout, "[demo] %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// A FIFO of our own in the working folder; opened for reading and writing so that it never
// reports the end of input when a writer goes away.
int openFifo(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkfifo(native.constData(), 0600) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A button of the main screen, pressed as the screen presses it: through the bridge it calls.
QString pressButton(int code)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        auto* view = qobject_cast<QQuickView*>(window);
        QObject* form
            = view ? view->rootContext()->contextProperty("form").value<QObject*>() : nullptr;
        if (form && QMetaObject::invokeMethod(form, "click", Q_ARG(quint8, quint8(code))))
            return QStringLiteral("button %1 pressed").arg(code);
    }
    return QStringLiteral("no screen to press a button on");
}

// Answers the open firmware file dialog, as the person would by picking the file.
QString chooseFile(const QString& path)
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        const QString file = QFileInfo(path).absoluteFilePath();
        // Typed into the name field, as the person would: selectFile() leaves a field that has the
        // focus alone.
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameField)
            return QStringLiteral("the file dialog has no name field");
        nameField->setText(file);
        const QString chosen = dialog->selectedFiles().value(0);
        QMetaObject::invokeMethod(dialog, "accept");
        return QStringLiteral("chose %1").arg(chosen);
    }
    return QStringLiteral("no file dialog is open");
}

} // namespace

DemoConsole::DemoConsole(DemoBench& bench, QObject* parent)
    : QObject(parent)
    , bench(bench)
{
    // Qt's own dialogs, which "choose" can answer; a desktop's dialog is out of the demo's reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    watch(STDIN_FILENO, stdinNotifier);
    const QString fifoPath = QDir(bench.workspace()).absoluteFilePath(fifoName);
    fifoFd = openFifo(fifoPath);
    if (fifoFd >= 0)
        watch(fifoFd, fifoNotifier);
    say(QStringLiteral("simulated module plugged in; firmware files in %1/firmware")
            .arg(bench.workspace()));
    say(QStringLiteral("type commands here or write them to %1").arg(fifoPath));
    say(usage());
}

DemoConsole::~DemoConsole()
{
    // After the programmer has let go of the module: what the module took is final.
    say(QStringLiteral("at exit: ") + bench.status());
    if (fifoFd >= 0)
        ::close(fifoFd);
}

void DemoConsole::watch(int fd, QSocketNotifier*& notifier)
{
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    QByteArray& pending = fd == STDIN_FILENO ? stdinPending : fifoPending;
    connect(notifier, &QSocketNotifier::activated, this,
        [this, fd, &pending, notifier] { readFrom(fd, pending, notifier); });
}

void DemoConsole::readFrom(int fd, QByteArray& pending, QSocketNotifier* notifier)
{
    char buffer[512];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) {
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            notifier->setEnabled(false); // end of input: the terminal is gone
        return;
    }
    pending.append(buffer, int(got));
    int end;
    while ((end = pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(pending.left(end)).trimmed();
        pending.remove(0, end + 1);
        if (!line.isEmpty())
            say(execute(line));
    }
}

QString DemoConsole::usage()
{
    return QStringLiteral("commands: unplug | plug | second | unplug-second | fault KIND [ms] "
                          "(KIND: %1) | erase | change | pace on|off | click CODE | choose FILE | status | "
                          "help")
        .arg(DemoBench::faultNames().join(' '));
}

QString DemoConsole::execute(const QString& line)
{
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    const QString command = words.value(0).toLower();
    if (command == "unplug")
        return bench.unplugModule();
    if (command == "plug")
        return bench.plugModule();
    if (command == "second")
        return bench.plugSecondModule();
    if (command == "unplug-second")
        return bench.unplugSecondModule();
    if (command == "status")
        return bench.status();
    if (command == "erase")
        return bench.erasePage();
    if (command == "change")
        return bench.changePage();
    if (command == "pace" && words.size() == 2)
        return bench.pace(words[1].toLower() == "on");
    if (command == "click" && words.size() == 2)
        return pressButton(words[1].toInt());
    if (command == "choose" && words.size() >= 2)
        return chooseFile(line.section(' ', 1, -1, QString::SectionSkipEmpty));
    if (command == "fault" && words.size() >= 2)
        return bench.injectFault(words[1].toLower(), words.value(2, "2000").toInt());
    return usage();
}
