/*
 * Writes the progress of a long operation to a stream: on a terminal a bar redrawn in place after
 * a carriage return, elsewhere one line for each tenth reached. shown keeps the last value written
 * so that repeats are skipped, and open marks a terminal line left without a newline, which
 * finish() ends, also from the destructor.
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

QString ProgressBar::barLine(const QString& label, int percent)
{
    // E.g. 37% fills 37*40/100 = 14 of the 40 places with '#' and the rest with '.', with the
    // percent right-aligned in 3 characters.
    const int filled = percent * Width / 100;
    return QStringLiteral("%1 [%2%3] %4%")
        .arg(label, QString(filled, QLatin1Char('#')), QString(Width - filled, QLatin1Char('.')))
        .arg(percent, 3);
}

void ProgressBar::update(int percent)
{
    percent = qBound(0, percent, 100);
    // Off a terminal a line is worth writing only for the next tenth.
    const int step = terminal ? percent : percent / LineStep * LineStep;
    if (step == shown)
        return;
    shown = step;
    const QByteArray text = terminal ? "\r" + barLine(label, percent).toUtf8()
                                     : QStringLiteral("%1 %2%\n").arg(label).arg(step).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
    // Off a terminal each line ends itself, so there is nothing left for finish() to end.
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
