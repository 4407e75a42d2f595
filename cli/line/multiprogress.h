#pragma once

#include "clioutput.h"

#include <QList>
#include <QString>
#include <QStringList>

// The progress of several modules written at once, one line each at the foot of stderr: on a
// terminal the lines, each cut to its width, are drawn again in place as they move (messages
// appear above them); off a terminal, with --progress, one line each time a module reaches
// another tenth. Every call may come from any thread.
class MultiProgress : public CliOutput::Display {
public:
    MultiProgress(const QStringList& labels, bool terminal);
    ~MultiProgress() override;
    MultiProgress(const MultiProgress&) = delete;
    MultiProgress& operator=(const MultiProgress&) = delete;

    void setLabel(int row, const QString& label);
    void update(int row, int percent);
    // What became of the row's module: shown after its bar.
    void setStatus(int row, const QString& status);

    void clear() override;
    void redraw() override;

private:
    struct Row {
        QString label;
        int percent = 0;
        int step = -1; // the tenth last written off a terminal
        QString status;
    };
    QString lineOf(const Row& row, int labelWidth, int columns) const;
    void tellStop();

    QList<Row> rows;
    bool terminal;
    int drawn = 0; // lines drawn at the foot of the terminal
    bool stopTold = false; // the notice of a stop (Ctrl+C), written above the lines
};
