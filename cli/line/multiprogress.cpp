/*
 * Draws one progress row per module on stderr and registers itself as the output's display, so
 * that other messages clear the rows, appear, and have the rows drawn again beneath them. On a
 * terminal, every change erases the drawn lines with cursor-up and erase-below escapes and writes
 * them all again. Off a terminal, a label-and-percent line is printed only when a row crosses into
 * another ProgressBar::LineStep step. Every change of state happens inside CliOutput::locked, and
 * a stop notice is written once, above the rows.
 */
#include "multiprogress.h"

#include "interruptwatch.h"
#include "progressbar.h"
#include "terminal.h"

#include <cstdio>

namespace {

void put(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    // Flushed at once, so escapes and rows reach the terminal in the order they were written,
    // whichever thread wrote them.
    std::fflush(stderr);
}

} // namespace

MultiProgress::MultiProgress(const QStringList& labels, bool terminal)
    : terminal(terminal)
{
    for (const QString& label : labels)
        rows << Row { label, 0, -1, QString() };
    CliOutput::locked([this] {
        CliOutput::setDisplay(this);
        // On a terminal InterruptWatch is asked to defer its notice, so that tellStop can write it
        // above the rows.
        InterruptWatch::deferNotice(this->terminal);
        redraw();
    });
}

void MultiProgress::tellStop()
{
    if (stopTold || !InterruptWatch::interrupted())
        return;
    stopTold = true;
    put((InterruptWatch::notice() + QLatin1Char('\n')).toUtf8());
}

MultiProgress::~MultiProgress()
{
    // The last picture stays on the terminal, above what comes after it.
    CliOutput::locked([this] {
        // A stop whose notice was not yet written gets it now, and the rows are drawn again below
        // it as the final picture.
        if (terminal && InterruptWatch::interrupted() && !stopTold) {
            clear();
            redraw();
        }
        CliOutput::setDisplay(nullptr);
        InterruptWatch::deferNotice(false);
        drawn = 0;
    });
}

QString MultiProgress::lineOf(const Row& row, int labelWidth, int columns) const
{
    return ProgressBar::fittedLine(
        row.label.leftJustified(labelWidth), row.percent, row.status, columns);
}

void MultiProgress::clear()
{
    if (!terminal || drawn == 0)
        return;
    // Up to the first line drawn, and everything below it away.
    put(QStringLiteral("\r\033[%1A\033[J").arg(drawn).toUtf8());
    drawn = 0;
}

void MultiProgress::redraw()
{
    if (!terminal)
        return;
    tellStop();
    int width = 0;
    // Labels are padded to the widest one so that the bars start in one column.
    for (const Row& row : std::as_const(rows))
        width = std::max(width, int(row.label.size()));
    // Every line narrower than the terminal, as it is now: a line that wrapped would take two
    // and the next clear() would leave the one above behind.
    const int columns = Terminal::columns(stderr);
    QByteArray text;
    for (const Row& row : std::as_const(rows))
        text += (lineOf(row, width, columns) + QLatin1Char('\n')).toUtf8();
    put(text);
    // drawn counts rows as lines, which holds only because each line is fitted to the column
    // width.
    drawn = int(rows.size());
}

void MultiProgress::setLabel(int row, const QString& label)
{
    CliOutput::locked([&] {
        if (row < 0 || row >= rows.size() || rows[row].label == label)
            return;
        rows[row].label = label;
        clear();
        redraw();
    });
}

void MultiProgress::update(int row, int percent)
{
    // Clamped before the comparison, so a report of 120 after 100 is equal and draws nothing.
    percent = qBound(0, percent, 100);
    CliOutput::locked([&] {
        if (row < 0 || row >= rows.size() || rows[row].percent == percent)
            return;
        Row& changed = rows[row];
        changed.percent = percent;
        if (terminal) {
            clear();
            redraw();
            return;
        }
        // If LineStep is 10, a report of 37 becomes 30: a line is printed at 30 and no other until
        // 40.
        const int step = percent / ProgressBar::LineStep * ProgressBar::LineStep;
        if (step == changed.step)
            return;
        changed.step = step;
        put(QStringLiteral("%1 %2%\n").arg(changed.label).arg(step).toUtf8());
    });
}

void MultiProgress::setStatus(int row, const QString& status)
{
    CliOutput::locked([&] {
        if (row < 0 || row >= rows.size())
            return;
        rows[row].status = status;
        if (terminal) {
            clear();
            redraw();
        }
    });
}
