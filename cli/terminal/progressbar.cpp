/*
 * Draws one operation's progress on a stream. On a terminal, update() rewrites the current line
 * after a carriage return, and fittedLine() sizes that line to the terminal's width anew on each
 * call. Elsewhere it appends a line each tenth. The field shown keeps the last value drawn, and
 * open records that the cursor still sits on the bar's line, which finish() or the destructor then
 * ends.
 */
#include "progressbar.h"

#include "clioutput.h"
#include "terminal.h"

#include <QByteArray>

ProgressBar::ProgressBar(const QString& label, FILE* stream, bool terminal)
    : label(label)
    , stream(stream)
    , terminal(terminal)
{
}

ProgressBar::~ProgressBar() { finish(); }

std::unique_ptr<ProgressBar> ProgressBar::onStderr(const QString& label)
{
    if (!CliOutput::showsProgress())
        return nullptr;
    return std::make_unique<ProgressBar>(label, stderr, Terminal::isTerminal(stderr));
}

QString ProgressBar::barLine(const QString& label, int percent, int width)
{
    // Rounded down: 55% of 40 columns fills 22 with '#' and leaves 18 as '.'.
    const int filled = percent * width / 100;
    return QStringLiteral("%1 [%2%3] %4%")
        .arg(label, QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char('.')))
        .arg(percent, 3);
}

QString ProgressBar::fittedLine(
    const QString& label, int percent, const QString& status, int columns)
{
    // The last column is left free: a terminal wraps a line as wide as itself at its next
    // character, or not, as it likes.
    const int room = std::max(columns - 1, 1);
    const QString percentText = QStringLiteral("%1%").arg(percent, 3);
    const QString statusText = status.isEmpty() ? QString() : QStringLiteral("  ") + status;
    // The 4 is " [" and "] " around the bar. On 80 columns with a 20-character label and no
    // status, room is 79 - (20 + 4 + 4) = 51, capped at Width 40.
    const int bar = std::min(
        int(Width), room - int(label.size() + 4 + percentText.size() + statusText.size()));
    if (bar >= MinWidth)
        return barLine(label, percent, bar) + statusText;
    const QString rest = QLatin1Char(' ') + percentText + statusText;
    const QString name = label.trimmed();
    // A status long enough to crowd out the label is shortened first.
    const int spare = room - int(rest.size());
    // With no status and not even one column left for the label, only the percent is shown,
    // trimmed and cut to the room.
    if (spare < 1 && status.isEmpty())
        return percentText.trimmed().left(room);
    // Without a status the label gets whatever is spare, at least one column. With a status it
    // keeps up to MinLabel characters even past the room, so the cut below falls on the status at
    // the end.
    const int labelRoom = status.isEmpty()
        ? std::max(spare, 1)
        : std::max(spare, std::min(int(name.size()), int(MinLabel)));
    const QString shown = name.size() <= labelRoom
        ? name
        : QStringLiteral("…") + name.right(std::max(labelRoom - 1, 0));
    const QString line = shown + rest;
    if (line.size() <= room)
        return line;
    return room > 1 ? line.left(room - 1) + QStringLiteral("…") : line.left(room);
}

void ProgressBar::update(int percent)
{
    percent = qBound(0, percent, 100);
    // Off a terminal a line is worth writing only for the next tenth.
    const int step = terminal ? percent : percent / LineStep * LineStep;
    if (step == shown)
        return;
    shown = step;
    const QByteArray text = terminal
        ? "\r" + fittedLine(label, percent, QString(), Terminal::columns(stream)).toUtf8()
                                     : QStringLiteral("%1 %2%\n").arg(label).arg(step).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
    // Only a terminal line is left without its newline; a plain line already ends in \n, so
    // finish() adds none.
    open = terminal;
}

void ProgressBar::finish()
{
    if (!open)
        return;
    std::fputc('\n', stream);
    std::fflush(stream);
    open = false;
}
