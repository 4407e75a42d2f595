#pragma once

#include "shiftreport.h"

#include <QByteArray>
#include <QString>

// The shift report as one self-contained HTML page: the figures, and the charts drawn in the
// browser by Chart.js, which the page carries inline (it opens without a network). Laid out for
// a screen and for A4 paper.
class ShiftHtml {
public:
    static QString render(const ShiftReport::Figures& figures);
    static QString title();
    // The names a person reads for a failure's kind and a write's operation.
    static QString kindText(const QString& kind);
    static QString operationText(const QString& operation);

private:
    static QString headline(const ShiftReport::Figures& figures);
    static QString failuresTable(const ShiftReport::Figures& figures);
    static QString firmwareTable(const ShiftReport::Figures& figures);
    static QString timesTable(const ShiftReport::Figures& figures);
    static QByteArray chartData(const ShiftReport::Figures& figures);
    static QByteArray chartLibrary();
};
